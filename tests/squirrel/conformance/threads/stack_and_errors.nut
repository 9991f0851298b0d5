local th = newthread(function(a) {
    local inner = function() { suspend("deep"); return "back"; };
    return inner() + a;
});
print(th.call("!") + " " + th.getstatus() + "\n");
local info = th.getstackinfos(0);
print(info.line + "\n");
print(th.wakeup() + " " + th.getstatus() + "\n");
local bad = newthread(function() { throw "thread error"; });
try { bad.call(); } catch (e) { print(e + " " + bad.getstatus() + "\n"); }
try { th.wakeup(); } catch (e) { print(e + "\n"); }
