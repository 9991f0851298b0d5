local s = "";
for (local i = 0; i < 10; i++) {
    if (i == 2) continue;
    if (i == 6) break;
    s += i;
}
print(s + "\n");
local n = 0;
while (n < 5) n++;
print(n + "\n");
do { n--; } while (n > 2);
print(n + "\n");
if (n == 1) print("one\n"); else if (n == 2) print("two\n"); else print("other\n");
local total = 0;
for (local i = 0, j = 10; i < j; i++, j--) total += j - i;
print(total + "\n");
for (;;) { total++; if (total > 32) break; }
print(total + "\n");
