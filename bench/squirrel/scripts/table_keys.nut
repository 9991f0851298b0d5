// Table reads and writes with string keys.
function run() {
    local t = {};
    local keys = [];
    for (local i = 0; i < 1000; i++) { local k = "k" + i; keys.append(k); t[k] <- 0; }
    for (local i = 0; i < 1000000; i++) { local k = keys[i % 1000]; t[k] = t[k] + 1; }
    return t.k5 + t.k999;
}
