// Cloning a value that is not a container is an error naming its type.
foreach (v in [1, 1.5, true, null]) {
    try { local c = clone v; print("cloned\n"); } catch (e) { print(e + "\n"); }
}
local s = "text";
print((clone s) + "\n");
