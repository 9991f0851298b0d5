local proto = { greet = function() { return "hi " + name; } };
local obj = { name = "bob" };
obj.setdelegate(proto);
print(obj.greet() + " " + (obj.getdelegate() == proto) + "\n");
local d2 = { function _get(k) { return "missing:" + k; } };
local o2 = {}.setdelegate(d2);
print(o2.anything + "\n");
print(obj.len() + "\n");
obj.setdelegate(null);
try { obj.greet(); } catch (e) { print(e + "\n"); }
