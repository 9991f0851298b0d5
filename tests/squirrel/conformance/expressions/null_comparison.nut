// null orders before every other value and equals itself; comparing it does
// not throw.
print((null < 1) + " " + (1 > null) + " " + (null <= null) + " " + (null <=> null) + "\n");
print((null <=> "a") + " " + ("a" <=> null) + " " + (null < {}) + " " + (null >= 0.5) + "\n");
local a = [3, null, 1, null, 2];
a.sort();
foreach (v in a) print(v + " ");
print("\n");
// other mixed types still fail
try { local r = 1 < "a"; print("no error\n"); } catch (e) { print(e + "\n"); }
