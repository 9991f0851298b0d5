local a = { name = "a" };
local b = { name = "b", f = null };
function who() { return this.name; }
b.f = who.bindenv(a);
print(b.f() + " " + who.call(b) + "\n");
