// A class without a constructor accepts and ignores call arguments.
class Plain { v = 7; }
local p = Plain(1, "two", [3]);
print(p.v + "\n");
class Derived extends Plain {}
print(Derived(1).v + "\n");
class WithCtor { constructor(a) { print("ctor " + a + "\n"); } }
WithCtor(5);
try { WithCtor(1, 2); } catch (e) { print(e + "\n"); }
