// Arithmetic metamethods written in script: their result lands where the
// expression's value goes, errors inside them reach the caller's try, a
// string operand of '+' still concatenates, and they may recurse.
class N {
    v = 0;
    constructor(x) { v = x; }
    function _add(o) { if (o == null) throw "null operand"; return N(v + (typeof o == "instance" ? o.v : o)); }
    function _sub(o) { return v > 0 ? (N(v - 1) - o) : N(-o); }
    function _mul(o) { return N(v * o); }
    function _tostring() { return "N(" + v + ")"; }
}
local a = N(2), b = N(5);
local c = (a + b) * 3;
print(c.v + " " + (a + 1).v + " " + (N(3) - 4).v + "\n");
try { a + null; } catch (e) { print("caught " + e + "\n"); }
print((a + "x") + " " + ("x" + a) + "\n");
class Bad { function _add() { return 1; } }
try { Bad() + 1; } catch (e) { print(e + "\n"); }
local sum = N(0);
for (local i = 0; i < 5; i++) sum = sum + i;
print(sum.v + "\n");
