// Script recursion is bounded by memory, not by a small frame count: tree
// walks and flood fills 100,000 calls deep run.
function depth(n) { if (n == 0) return 0; return 1 + depth(n - 1); }
print(depth(100000) + "\n");
function fill(grid, i) { if (i >= grid.len() || grid[i]) return 0; grid[i] = true; return 1 + fill(grid, i + 1); }
print(fill(array(150000, false), 0) + "\n");
// runaway recursion still ends as a catchable error
function forever(n) { return 1 + forever(n + 1); }
try { forever(0); } catch (e) { print(e + "\n"); }
