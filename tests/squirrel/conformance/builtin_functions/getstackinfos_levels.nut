// Level 0 is getstackinfos itself, level 1 the function that called it.
function where() {
    local self = getstackinfos(0);
    local caller = getstackinfos(1);
    local outer = getstackinfos(2);
    print(self.func + " " + self.src + " " + self.line + "\n");
    print(caller.func + " " + caller.line + " " + ("self" in caller.locals) + "\n");
    print(outer.func + "\n");
    print((getstackinfos(50) == null) + "\n");
}
where();
