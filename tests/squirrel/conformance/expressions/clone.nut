local t = { a = [1] };
local c = clone t;
c.a.append(2);
c.b <- 3;
print(t.a.len() + " " + ("b" in t) + "\n");
local arr = [1, 2];
local ac = clone arr;
ac.append(3);
print(arr.len() + " " + ac.len() + "\n");
