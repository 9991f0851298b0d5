// Assigning a key that only a delegate holds writes the delegate's slot
// (the shared-defaults idiom): every table delegating to it sees the new
// value and the table itself gains no slot. A key nobody holds is an error.
local defaults = { speed = 1, colour = "red" };
local a = delegate defaults : { name = "a" };
local b = delegate defaults : { name = "b" };
a.speed = 5;
print(defaults.speed + " " + b.speed + " " + a.rawin("speed") + "\n");
// two levels down: the nearest delegate holding the key takes the write
local top = { depth = 0 };
local mid = delegate top : { level = "mid" };
local leaf = delegate mid : {};
leaf.depth = 2;
leaf.level = "leaf";
print(top.depth + " " + mid.level + " " + leaf.rawin("depth") + "\n");
// a slot of the table itself shadows the delegate's and takes the write
b.speed <- 9;
b.speed = 10;
print(b.speed + " " + defaults.speed + "\n");
try { a.missing = 1; } catch (e) { print(e + "\n"); }
