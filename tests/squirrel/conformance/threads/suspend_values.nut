// suspend() without a value hands the root table to whoever resumed the
// thread; the main script has no resumer, so suspending it is an error.
local th = newthread(function() { suspend(); suspend(null); return "end"; });
local first = th.call();
print(typeof first + " " + (first == getroottable()) + "\n");
print(th.wakeup() + "\n");
print(th.wakeup() + "\n");
try { suspend("x"); } catch (e) { print(e + "\n"); }
try { suspend(); } catch (e) { print(e + "\n"); }
