function count(...) { return vargc; }
function nth(i, ...) { return vargv[i]; }
print(count() + " " + count(1, 2, 3) + " " + nth(1, "a", "b", "c") + "\n");
function sum(...) { local s = 0; for (local i = 0; i < vargc; i++) s += vargv[i]; return s; }
print(sum(1, 2, 3, 4) + "\n");
