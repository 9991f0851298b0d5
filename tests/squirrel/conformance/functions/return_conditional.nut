// 'return c ? a : b' returns from each branch: every shape of branch and
// condition gives the value the joined form would.
function pick(n) { return n < 2 ? n : pick(n - 1) + pick(n - 2); }
function both(a, b) { return a && b ? "both" : a || b ? "one" : "none"; }
function viaLocal(c) { local y = c ? [1] : [2, 3]; return y; }
function comma(c) { local k = 0; return k++, c ? k + 10 : k - 10; }
function added(c) { return (c ? 1 : 2) + 100; }
function inTry(c) { try { return c ? "t" : "f"; } catch (e) { return "caught"; } }
print(pick(10) + " " + both(1, 0) + " " + both(1, 1) + " " + both(0, 0) + "\n");
print(viaLocal(true).len() + " " + viaLocal(false).len() + " " + comma(true) + " " + comma(false) + "\n");
print(added(true) + " " + added(false) + " " + inTry(true) + inTry(false) + "\n");
local gen = (function() { yield 1; return true ? "done" : "not"; })();
print(resume gen + " " + resume gen + "\n");
