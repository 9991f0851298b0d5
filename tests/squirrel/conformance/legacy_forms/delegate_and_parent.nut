local proto = { kind = "base", function describe() { return "I am " + name + " of " + kind; } };
local obj = delegate proto : { name = "obj" };
print(obj.describe() + "\n");
print((obj.parent == proto) + " " + (obj.getdelegate() == proto) + "\n");
local plain = {};
print(plain.parent + "\n");
