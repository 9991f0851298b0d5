// A function body may be any single statement.
function min(x, y) return x < y ? x : y;
function greet(n) print("hello " + n + "\n");
local sq = function(x) return x * x;
function sign(x) if (x < 0) return -1; else return x > 0 ? 1 : 0;
greet("world");
print(min(3, 4) + " " + sq(5) + " " + sign(-3) + sign(0) + sign(9) + "\n");
class C { function twice(x) return 2 * x; }
print(C().twice(21) + "\n");
