// 'base' is not reserved: locals, parameters, table slots and class members
// may be called base. Inside a method that names no such local, 'base' is
// the class's base class.
function local10() { local base = 10; return base; }
function twice(base) { return base * 2; }
local t = { base = 3 };
t.base += 1;
class Shape {
    base = "member";
    function name() { return "shape"; }
}
class Square extends Shape {
    function name() { return "square of " + base.name(); }
    function shadowed() { local base = 5; return base; }
}
local sq = Square();
print(local10() + " " + twice(4) + " " + t.base + " " + sq.base + "\n");
print(sq.name() + " " + sq.shadowed() + "\n");
// outside methods an unbound 'base' is looked up like any other name
::base <- "global";
print((function() { return base; })() + "\n");
