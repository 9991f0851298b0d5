// integer, float, char and string literals
print(123 + " " + 0x1F + " " + 0xFFFFFFFF + " " + 017 + " " + 'a' + "\n");
print(1.5 + " " + 1e3 + " " + 2.5e-1 + " " + 0.1 + "\n");
print("tab\there" + " quote\"" + " nl-escape-len:" + "a\nb".len() + "\n");
print(@"verbatim \n ""quoted""" + "\n");
print("\x41\x42" + "\n");
