print(typeof getroottable() + " " + typeof getconsttable() + "\n");
local f = compilestring("return 1 + 2;");
print(f() + "\n");
local g = compilestring("return this.v;", "named");
print(g.call({ v = "bound" }) + "\n");
try { assert(1 == 2); } catch (e) { print(e + "\n"); }
assert(true);
local a = {}, b = {};
a.b <- b; b.a <- a;
a = null; b = null;
print((collectgarbage() >= 2) + "\n");
print(array(2, "z")[1] + " " + array(3).len() + "\n");
local info = getstackinfos(1);
print(info.func + " " + info.line + "\n");
print(type(null) + " " + (_charsize_) + " " + (typeof _version_) + "\n");
seterrorhandler(function(e) {});
try { compilestring("local = ;"); } catch (e) { print("compile error caught\n"); }
