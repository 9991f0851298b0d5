// sort() works in place: an inconsistent comparator still ends with every
// element kept, and a comparator that resizes the array is an error.
local a = [5, 3, 9, 1, 7, 3];
a.sort(function(x, y) { return 1; });
local s = 0;
foreach (v in a) s += v;
print(a.len() + " " + s + "\n");
local b = ["pear", null, "apple", "fig"];
b.sort();
foreach (v in b) print(v + " ");
local e = [2.5, null, 1];
e.sort();
foreach (v in e) print(v + " ");
print("\n");
local c = [3, 2, 1];
try { c.sort(function(x, y) { c.append(0); return x <=> y; }); } catch (e) { print(e + "\n"); }
local d = [4, 1, 3, 2];
d.sort(@(x, y) y <=> x);
foreach (v in d) print(v);
print("\n");
