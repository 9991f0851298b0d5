// script -> native (map, sort, call) -> script with deep recursion, then back
function deep(n) { if (n == 0) return 0; return 1 + deep(n - 1); }
local r = [10, 20].map(function(v) { return deep(v * 3) + v; });
print(r[0] + " " + r[1] + "\n");
local a = [3, 1, 2];
a.sort(function(x, y) { deep(50); return x <=> y; });
print(a[0] + "" + a[1] + a[2] + "\n");
print(deep.call(this, 100) + "\n");
