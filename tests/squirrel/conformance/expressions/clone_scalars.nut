// Cloning a value that is not a container (table, array or instance) is an error naming its type.
foreach (v in [1, 1.5, true, null]) {
    try { local c = clone v; print("cloned\n"); } catch (e) { print(e + "\n"); }
}
// strings, functions and classes are shared values: cloning them is an error too
foreach (v in ["text", print, function() {}, class {}]) {
    try { local c = clone v; print("cloned\n"); } catch (e) { print(e + "\n"); }
}
