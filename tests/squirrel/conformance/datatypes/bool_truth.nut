local vals = [null, 0, 0.0, false, 1, "", [], {}];
foreach (v in vals) print((v ? "T" : "F"));
print("\n");
print((!null) + " " + (!1) + "\n");
