g <- 10;
function getg() { return g; }
local t = { g = 20, getg = getg, rootg = function() { return ::g; } };
print(getg() + " " + t.getg() + " " + t.rootg() + "\n");
print((getroottable() == this) + "\n");
function setter() { g = 99; }
setter();
print(::g + "\n");
local obj = { val = 5 };
function useThis() { return this.val; }
print(useThis.call(obj) + "\n");
