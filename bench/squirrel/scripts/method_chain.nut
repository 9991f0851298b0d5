// Methods calling other methods of the same object through this.
class Particle {
    x = 0; y = 0; vx = 1; vy = 2;
    function step() { move(); bounce(); return x + y; }
    function move() { x += vx; y += vy; }
    function bounce() { if (x > 1000 || x < 0) vx = -vx; if (y > 1000 || y < 0) vy = -vy; }
}
function run() {
    local p = Particle(), s = 0;
    for (local i = 0; i < 300000; i++) s = (s + p.step()) & 0xffffff;
    return s;
}
