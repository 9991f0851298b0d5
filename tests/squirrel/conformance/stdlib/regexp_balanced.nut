// \m followed by two delimiters matches a balanced run between them.
local r = regexp(@"\m()");
local m = r.search("call(a, (b), c) rest");
print(m.begin + " " + m.end + "\n");
print(r.match("(()())") + " " + r.match("(()") + "\n");
local t = regexp(@"f\m[]!");
print(t.match("f[[x][y]]!") + "\n");
