function worker(a) {
    print("start " + a + "\n");
    local got = suspend("s1");
    print("got " + got + "\n");
    got = suspend("s2");
    return "finished " + got;
}
local t = newthread(worker);
print(t.getstatus() + "\n");
print(t.call("x") + "\n");
print(t.getstatus() + "\n");
print(t.wakeup("w1") + "\n");
print(t.wakeup("w2") + "\n");
print(t.getstatus() + "\n");
local gen = newthread(function() { for (local i = 0; i < 3; i++) suspend(i); return "done"; });
local r = [gen.call()];
while (gen.getstatus() == "suspended") r.append(gen.wakeup());
foreach (x in r) print(x + " ");
print("\n");
