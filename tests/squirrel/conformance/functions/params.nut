function defaults(a, b = 10, c = "c") { return a + " " + b + " " + c; }
print(defaults(1) + " | " + defaults(1, 2) + " | " + defaults(1, 2, 3) + "\n");
function va(first, ...) {
    local s = first + ":" + vargv.len();
    foreach (v in vargv) s += "," + v;
    return s;
}
print(va(1) + " " + va(1, 2, 3) + "\n");
try { defaults(); } catch (e) { print(e + "\n"); }
try { (function(a) {})(1, 2); } catch (e) { print(e + "\n"); }
local sq = @(x) x * x;
print(sq(7) + "\n");
print(defaults.getinfos().parameters.len() + "\n");
function multi() { return; }
print(multi() + "\n");
