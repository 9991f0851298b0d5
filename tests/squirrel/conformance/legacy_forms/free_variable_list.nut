local x = 1, y = 2;
local f = function(a) : (x, y) { return a + x + y; };
x = 100;
print(f(10) + "\n");
function maker() {
    local captured = "v1";
    local g = function() : (captured) { return captured; };
    captured = "v2";
    return g;
}
print(maker()() + "\n");
