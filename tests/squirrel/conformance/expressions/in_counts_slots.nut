// 'in' is true for slots only: a table's own and its delegate chain's, an
// instance's members, an array's or a string's indices. Built-in methods
// (len, append, clear...) are not slots, so a table used as a dictionary
// answers for exactly the keys put in it.
local dict = {};
foreach (k in ["len", "clear", "pop", "rawget", "keys"]) print((k in dict) + " ");
print("\n");
dict.len <- 3;
print(("len" in dict) + " " + dict.len + "\n");
print(("append" in []) + " " + (0 in [7]) + " " + (1 in [7]) + " " + (0.5 in [7]) + "\n");
print(("len" in "abc") + " " + (2 in "abc") + " " + (3 in "abc") + "\n");
local proto = { shared = 1 };
local child = delegate proto : { own = 2 };
print(("own" in child) + " " + ("shared" in child) + " " + ("len" in child) + "\n");
class C { field = 0; function method() {} static s = 1; }
local c = C();
print(("field" in c) + " " + ("method" in c) + " " + ("s" in C) + " " + ("getclass" in c) + " " + ("rawin" in C) + "\n");
