// Class.parent is the base class, null for a class that extends nothing.
class A { function who() { return "A"; } }
class B extends A {}
class C extends B {}
print((B.parent == A) + " " + (C.parent == B) + " " + (C.parent.parent == A) + " " + A.parent + "\n");
print(C.parent.parent.who() + "\n");
// a member called parent is found first
class P { parent = "own"; }
print(P.parent + "\n");
