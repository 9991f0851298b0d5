// Method calls on a class instance.
class Counter {
    v = 0;
    function inc(x) { v += x; }
    function get() { return v; }
}
function run() {
    local c = Counter();
    for (local i = 0; i < 1000000; i++) c.inc(i & 1);
    return c.get();
}
