function counter() {
    local n = 0;
    return function() { n += 1; return n; };
}
local c1 = counter(), c2 = counter();
c1(); c1();
print(c1() + " " + c2() + "\n");
local fns = [];
for (local i = 0; i < 3; i++) {
    local j = i;
    fns.append(function() { return j; });
}
foreach (f in fns) print(f());
print("\n");
local shared = 1;
local get = function() { return shared; };
local set = function(v) { shared = v; };
set(42);
print(get() + " " + shared + "\n");
