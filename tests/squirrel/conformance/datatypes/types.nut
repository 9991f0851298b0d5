local vals = [null, 1, 1.0, true, "s", {}, [], function(){}, print, class{}, (class{})(), (function(){yield 1})(), newthread(function(){})];
foreach (v in vals) print(typeof v + " ");
// a weak reference read from an array or table is its target; held in a local it stays a weakref
local wr = {}.weakref();
print(typeof wr + " ");
print("\n");
print(type(1) + " " + type("x") + "\n");
