// Two instances, tables or bools without _cmp compare by identity: the same
// object is equal to itself, two different ones are ordered consistently
// (by address, so which comes first is arbitrary). Sorting them works.
class C { constructor(n) { id = n; } id = 0; }
local x = C(1), y = C(2);
print((x <=> x) + " " + ((x <=> y) == -(y <=> x)) + " " + ((x <=> y) != 0) + " " + (x <= x) + "\n");
local list = [C(1), C(2), C(3), x, y];
list.sort();
local sum = 0;
foreach (c in list) sum += c.id;
print(list.len() + " " + sum + "\n");
local t = {}, u = {};
print((t <=> t) + " " + ((t < u) != (u < t)) + "\n");
print((false < true) + " " + (true <=> true) + " " + (true > false) + "\n");
// a value of another type is still no comparison
try { print(x < 1); } catch (e) { print(e + "\n"); }
