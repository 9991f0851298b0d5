// The matcher stops a repetition as soon as it has its minimum count and the
// next element matches, and never goes back to try other counts.
local c = regexp("(.*),(.*)").capture("a,b,c");
print(c[1].begin + " " + c[1].end + " " + c[2].begin + " " + c[2].end + "\n");
print(regexp("a+ab").match("aaab") + " " + regexp("a+b").match("aaab") + "\n");
local m = regexp("a.*b").search("a1b2b3");
print(m.begin + " " + m.end + "\n");
print(regexp("x{2,3}y").match("xxxy") + " " + regexp("x?xy").match("xy") + "\n");
