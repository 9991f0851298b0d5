local env = { k = "env" };
function f(a, b) { return this.k + a + b; }
print(f.call(env, 1, 2) + " " + f.acall([env, 3, 4]) + "\n");
print(f.pcall(env, "x", "y") + "\n");
try { f.pcall(null, 1, 2); } catch (e) { print("pcall: " + e + "\n"); }
function tail(n) { if (n == 0) return "done"; return tail(n - 1); }
print(tail(100000) + "\n"); // deeper than the call stack: needs tail calls
