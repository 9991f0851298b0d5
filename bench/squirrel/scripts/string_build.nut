// String building by concatenation.
function run() {
    local s = "", n = 0;
    for (local i = 0; i < 10000; i++) {
        s += i + ",";
        local k = "key" + (i % 100);
        n += k.len();
    }
    return s.len() + n;
}
