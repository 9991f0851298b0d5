// slice() converts float bounds to integers (truncating), for arrays and
// strings alike; out-of-range bounds are still an error.
local a = [0, 1, 2, 3, 4, 5];
foreach (v in a.slice(1.9, 4.2)) print(v);
print(" " + a.slice(-2.5).len() + "\n");
print("squirrel".slice(1.0, 3.7) + " " + "squirrel".find("r", 4.9) + "\n");
try { a.slice(2.0, 9.5); } catch (e) { print(e + "\n"); }
