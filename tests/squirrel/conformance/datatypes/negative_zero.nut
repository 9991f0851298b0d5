// 0.0 and -0.0 are equal but distinct constants: the sign survives.
local p = 0.0, n = -0.0;
print((p == n) + " " + (1 / p) + " " + (1 / n) + "\n");
print((1.0 / 0.0) + " " + (1.0 / -0.0) + "\n");
function f() { return [0.0, -0.0]; }
local z = f();
print((1 / z[0]) + " " + (1 / z[1]) + "\n");
