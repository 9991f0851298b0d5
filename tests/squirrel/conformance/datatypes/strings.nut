local s = "Hello";
print(s.len() + " " + s[1] + " " + s.slice(1, 3) + " " + s.slice(-3) + "\n");
print(s.find("l") + " " + s.find("xyz") + " " + s.find("l", 3) + "\n");
print(s.toupper() + s.tolower() + "\n");
print(("12").tointeger() + 1 + " " + ("2.5").tofloat() * 2 + " " + ("ff").tointeger(16) + "\n");
print(("a" < "b") + " " + ("abc" == "ab" + "c") + " " + ("b" > "abc") + "\n");
foreach (i, c in "ab") print(i + "=" + c + " ");
print("\n");
print((65).tochar() + (1.5).tointeger() + (3).tofloat() + "\n");
