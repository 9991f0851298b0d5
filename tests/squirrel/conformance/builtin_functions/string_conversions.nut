// String to number conversion is decimal only: a '.' makes a float, anything
// else reads a base-10 integer prefix; no digits at all is an error.
foreach (s in ["12", "12.5", " 7", "3abc", "0x1A", "1e3", "1.5e2", "-4"]) {
    print(s + " -> " + s.tointeger() + " " + s.tofloat() + "\n");
}
foreach (s in ["abc", "", "inf", "nan", "."]) {
    try { s.tofloat(); print("no error\n"); } catch (e) { print("tofloat(" + s + "): " + e + "\n"); }
    try { s.tointeger(); print("no error\n"); } catch (e) { print("tointeger(" + s + "): " + e + "\n"); }
}
