local x = 1;
{
    local x = 2;
    print(x);
}
print(x + "\n");
local a, b = 3, c;
print(a + " " + b + " " + c + "\n");
local function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
print(fact(10) + "\n");
