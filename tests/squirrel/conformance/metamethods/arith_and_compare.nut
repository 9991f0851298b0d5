class Vec {
    x = 0; y = 0;
    constructor(a, b) { x = a; y = b; }
    function _add(o) { return Vec(x + o.x, y + o.y); }
    function _sub(o) { return Vec(x - o.x, y - o.y); }
    function _mul(s) { return Vec(x * s, y * s); }
    function _div(s) { return Vec(x / s, y / s); }
    function _modulo(s) { return Vec(x % s, y % s); }
    function _unm() { return Vec(-x, -y); }
    function _cmp(o) { return (x + y) <=> (o.x + o.y); }
    function _tostring() { return "(" + x + "," + y + ")"; }
    function _typeof() { return "Vec"; }
}
local a = Vec(1, 2), b = Vec(3, 4);
print((a + b) + " " + (b - a) + " " + (a * 3) + " " + (b / 2) + " " + (b % 2) + " " + (-a) + "\n");
print((a < b) + " " + (a > b) + " " + (a <= Vec(2, 1)) + " " + typeof a + "\n");
