// Threads calling threads without bound nest on the native stack like native
// calls do: they end in a catchable "stack overflow", not a crash.
function hop(n) {
    local t = newthread(hop);
    return t.call(n + 1);
}
try { hop(0); } catch (e) { print(e + "\n"); }
// a bounded chain still works
function chain(n) { if (n == 0) return "done"; return newthread(chain).call(n - 1); }
print(chain(20) + "\n");
