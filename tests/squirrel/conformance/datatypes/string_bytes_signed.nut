// Indexing a string reads its bytes as signed chars: 128-255 read as
// -128..-1 (the 2.2 dialect), 0-127 as themselves.
local s = "\xe9" + "A" + "\x80" + "\xff" + "\x7f";
foreach (c in s) print(c + " ");
print("\n" + s[0] + " " + ('A' == s[1]) + "\n");
