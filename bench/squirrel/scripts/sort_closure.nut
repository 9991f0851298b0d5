// Sorting 100,000 integers with a lambda comparator (descending).
data <- array(100000);
local seed = 12345;
for (local i = 0; i < 100000; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; data[i] = seed; }
function run() {
    local a = clone data;
    a.sort(@(x, y) y <=> x);
    for (local i = 1; i < a.len(); i++) if (a[i - 1] < a[i]) return -1;
    return a.len();
}
