// foreach over an instance needs its class's _nexti; without one it is an
// error, with one it yields what _nexti and _get give.
class Plain { a = 1; b = 2; }
try { foreach (k, v in Plain()) print(k); } catch (e) { print(e + "\n"); }
class Range {
    n = 0;
    constructor(count) { n = count; }
    function _nexti(prev) { local i = prev == null ? 0 : prev + 1; return i < n ? i : null; }
    function _get(i) { return i * 10; }
}
foreach (i, v in Range(3)) print(i + ":" + v + " ");
print("\n");
