// Vector maths through arithmetic metamethods.
class Vec {
    x = 0;
    y = 0;
    constructor(a, b) { x = a; y = b; }
    function _add(o) { return Vec(x + o.x, y + o.y); }
    function _sub(o) { return Vec(x - o.x, y - o.y); }
    function _mul(k) { return Vec(x * k, y * k); }
}
function run() {
    local a = Vec(1, 2), b = Vec(3, 4), sum = 0;
    for (local i = 0; i < 200000; i++) {
        local c = (a + b) * (i & 3);
        local d = c - a;
        sum = (sum + d.x + d.y) & 0xffffff;
    }
    return sum;
}
