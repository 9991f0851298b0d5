class Node { next = null; }
local a = Node(), b = Node();
a.next = b; b.next = a;
local wa = a.weakref();
a = null; b = null;
print((wa.ref() != null) + "\n");
collectgarbage();
print((wa.ref() == null) + "\n");
local t = {};
local wt = t.weakref();
print(typeof wt.ref() + " " + (wt.ref() == t) + "\n");
