// Plain for loops of integer arithmetic that read and write arrays: a sieve
// and a running sum over a table of values.
function run() {
    local n = 200000;
    local sieve = array(n, true);
    local count = 0;
    for (local i = 2; i < n; i++) {
        if (sieve[i]) {
            count++;
            for (local j = i * 2; j < n; j += i) sieve[j] = false;
        }
    }
    local v = array(1000, 0);
    for (local i = 0; i < 1000; i++) v[i] = (i * 37) % 101;
    local s = 0;
    for (local r = 0; r < 1000; r++) {
        for (local i = 1; i < 1000; i++) s = (s + v[i] * v[i - 1] + r) & 0xffffff;
    }
    return count + s;
}
