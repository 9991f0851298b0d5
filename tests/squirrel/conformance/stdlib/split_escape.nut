// split drops empty fields; an empty separator set is an error.
local a = split("a,,b,", ",");
print(a.len() + ":" + a[0] + "|" + a[1] + "\n");
print(split("", ",").len() + " " + split(",,", ",").len() + " " + split("x y;z", " ;").len() + "\n");
try { split("abc", ""); } catch (e) { print(e + "\n"); }
// escape writes everything outside printable ASCII as \x and two hex digits
print(escape("tab\there\nq\"'\\") + "\n");
print(escape("\x01\x7f\xff") + "\n");
