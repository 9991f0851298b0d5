// A delegate's _get is asked only after the slots and the built-in table
// methods: it does not hide len(), rawin() and the others.
local d = { _get = function(k) { if (k == "magic") return 42; return "from _get:" + k; } };
local t = delegate d : { a = 1 };
print(t.len() + " " + t.rawin("a") + " " + t.magic + " " + t.other + "\n");
// an instance whose _get throws null still has the built-in instance methods
class G {
    function _get(k) { if (k == "dyn") return "dynamic"; throw null; }
}
local g = G();
print(g.dyn + " " + (g.getclass() == G) + " " + (typeof g.tostring()) + " " + g.rawin("q") + "\n");
try { local x = g.missing; } catch (e) { print(e + "\n"); }
