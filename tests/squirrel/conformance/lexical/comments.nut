/* block
   comment */ print("a"); // line comment
# hash comment
print("b" /* inline */ + "c\n")
local x = 1
local y = 2; print(x + y + "\n")
