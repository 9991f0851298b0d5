class Proxy {
    store = null;
    constructor() { store = {}; }
    function _get(k) { return k in store ? store[k] : "none"; }
    function _set(k, v) { store[k] <- v * 2; }
    function _call(self, a, b) { return a + b; }
    function _nexti(prev) {
        if (prev == null) return "first";
        if (prev == "first") return "second";
        return null;
    }
    function _cloned(orig) { store = clone orig.store; }
}
local p = Proxy();
p.q = 5;
print(p.q + " " + p.zz + " " + p(3, 4) + "\n");
foreach (k, v in p) print(k + "=" + v + " ");
print("\n");
local c = clone p;
c.q = 1;
print(p.q + " " + c.q + "\n");
local t = { function _newslot(k, v) { rawset(k, v + 1); } };
local withns = {}.setdelegate(t);
withns.n <- 1;
print(withns.n + "\n");
local del = { function _delslot(k) { return "deleted " + k; } };
local wd = {}.setdelegate(del);
print((delete wd.foo) + "\n");
class Base { function _inherited(attr) { ::inheritedCalled <- attr.tag + " " + (this.getbase() == Base); } }
class Derived extends Base </ tag = "t" /> {}
print(::inheritedCalled + "\n");
class Strict { function _get(k) { if (k == "known") return 1; throw null; } }
local st = Strict();
// 'in' counts slots only: what _get answers is not a slot
print(st.known + " " + ("known" in st) + " " + ("other" in st) + "\n");
try { st.other; } catch (e) { print(e + "\n"); }
