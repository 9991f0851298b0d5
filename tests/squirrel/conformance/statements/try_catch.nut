function thrower(v) { throw v; }
try { thrower("msg"); } catch (e) { print("1:" + e + "\n"); }
try { thrower({ code = 7 }); } catch (e) { print("2:" + e.code + "\n"); }
try { local x = null; x.foo(); } catch (e) { print("3:" + e + "\n"); }
try { try { throw "inner"; } catch (e) { throw e + "+outer"; } } catch (e) { print("4:" + e + "\n"); }
local r = 0;
for (local i = 0; i < 5; i++) { try { if (i % 2) throw i; r += 10; } catch (e) { r += e; } }
print("5:" + r + "\n");
function f() { try { return "ret"; } catch (e) {} }
print("6:" + f() + "\n");
while (true) { try { break; } catch (e) {} }
try { throw "after-break"; } catch (e) { print("7:" + e + "\n"); }
