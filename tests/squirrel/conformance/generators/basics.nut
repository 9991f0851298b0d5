function range(n) { for (local i = 0; i < n; i++) yield i * 2; return "end"; }
local g = range(3);
print(typeof g + " " + g.getstatus() + "\n");
print(resume g); print(resume g); print(resume g);
print(" " + resume g + " " + g.getstatus() + "\n");
try { resume g; } catch (e) { print(e + "\n"); }
local s = "";
foreach (i, v in range(4)) s += i + ":" + v + " ";
print(s + "\n");
function fibgen() { local a = 0, b = 1; while (true) { yield a; local t = a + b; a = b; b = t; } }
local fg = fibgen();
for (local i = 0; i < 10; i++) print(resume fg + " ");
print("\n");
