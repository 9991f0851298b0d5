// Integer arithmetic with %, /, & and << in a loop.
function run() {
    local s = 0, t = 0;
    for (local i = 0; i < 3000000; i++) {
        s = (s + (i & 7) + (i << 2)) % 1000003;
        t = (t + s / 7) & 0xffff;
    }
    return s + t;
}
