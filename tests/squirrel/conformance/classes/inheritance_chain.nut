class A { function who() { return "A"; } function hello() { return "hello from " + who(); } }
class B extends A { function who() { return "B"; } }
class C extends B { function who() { return "C>" + base.who(); } }
print(A().hello() + ", " + B().hello() + ", " + C().hello() + "\n");
print((C() instanceof A) + " " + (C.getbase() == B) + " " + (B.getbase().getbase()) + "\n");
class WithCtor { v = null; constructor(...) { v = vargv.len(); } }
print(WithCtor(1, 2, 3).v + "\n");
local inst = C.instance();
print((inst instanceof C) + "\n");
