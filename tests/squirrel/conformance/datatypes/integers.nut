// 32-bit integers wrap around
local big = 2147483647;
print((big + 1) + "\n");
print((-2147483647 - 1) + "\n");
print((7 / 2) + " " + (-7 / 2) + " " + (7 % 3) + " " + (-7 % 3) + "\n");
print((1 << 31) + " " + (-1 >> 1) + " " + (-1 >>> 28) + "\n");
print((0x0F & 0x3C) + " " + (0x0F | 0x30) + " " + (0x0F ^ 0xFF) + " " + (~0) + "\n");
print(_intsize_ + " " + _floatsize_ + "\n");
