// A weak reference stored in a table or an array reads as its target, and as
// null once the target is gone.
local target = [1, 2, 3];
local t = { w = target.weakref() };
local a = [ target.weakref() ];
print(typeof t.w + " " + t.w.len() + " " + typeof a[0] + " " + typeof t.rawget("w") + "\n");
foreach (k, v in t) print(k + ":" + typeof v + "\n");
foreach (v in a) print(typeof v + "\n");
local held = t.w;
print((held == target) + "\n");
held = null;
target = null;
print(typeof t.w + " " + typeof a[0] + "\n");
local w = {}.weakref();
print(typeof w + "\n");
