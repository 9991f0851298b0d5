function classify(x) {
    switch (x) {
    case 1: return "one";
    case "s": return "string";
    case 2:
    case 3: return "two-or-three";
    default: return "other";
    }
}
print(classify(1) + " " + classify("s") + " " + classify(3) + " " + classify(9) + "\n");
local out = "";
switch (2) { case 1: out += "1"; case 2: out += "2"; case 3: out += "3"; break; case 4: out += "4"; }
print(out + "\n");
for (local i = 0; i < 3; i++) { switch (i) { case 1: continue; default: print(i); } }
print("\n");
