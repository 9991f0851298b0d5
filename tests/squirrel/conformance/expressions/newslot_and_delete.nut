local t = {};
t.a <- 1;
t["b"] <- 2;
print(t.a + t.b + "\n");
local removed = delete t.a;
print(removed + " " + ("a" in t) + "\n");
try { t.zzz = 1; } catch (e) { print(e + "\n"); }
newglobal <- "ng";
print(::newglobal + "\n");
delete ::newglobal;
print(("newglobal" in getroottable()) + "\n");
