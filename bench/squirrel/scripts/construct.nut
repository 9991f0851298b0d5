// Instance creation through a constructor.
class Point {
    x = 0;
    y = 0;
    constructor(a, b) { x = a; y = b; }
}
function run() {
    local s = 0;
    for (local i = 0; i < 300000; i++) {
        local p = Point(i & 255, 3);
        s = (s + p.x + p.y) & 0xfffff;
    }
    return s;
}
