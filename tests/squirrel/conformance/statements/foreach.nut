local arr = ["a", "b", "c"];
foreach (i, v in arr) print(i + v);
print("\n");
foreach (v in arr) print(v);
print("\n");
local t = { x = 1 };
foreach (k, v in t) print(k + "=" + v);
print("\n");
local sum = 0;
foreach (v in [1, 2, 3, 4]) { if (v == 3) continue; sum += v; }
print(sum + "\n");
