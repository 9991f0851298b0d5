local vals = [null, 1, 1.0, true, "s", {}, [], function(){}, print, class{}, (class{})(), (function(){yield 1})(), newthread(function(){}), {}.weakref()];
foreach (v in vals) print(typeof v + " ");
print("\n");
print(type(1) + " " + type("x") + "\n");
