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
// a comparator that never decides drives partitioning into its worst case;
// the sort still ends with every element, and a real order sorts fully
local big = array(300, 0), sum = 0;
for (local i = 0; i < 300; i++) { big[i] = (i * 7919) % 300; sum += big[i]; }
big.sort(function(x, y) { return 0; });
local after = 0;
foreach (v in big) after += v;
big.sort(@(x, y) x <=> y);
local ordered = true;
for (local i = 1; i < big.len(); i++) if (big[i - 1] > big[i]) ordered = false;
print((after == sum) + " " + ordered + " " + big.len() + "\n");
