local t = { constructor = 1 };
t.vargc <- 2;
print(t.constructor + t.vargc + "\n");
print(__LINE__ + "\n");
