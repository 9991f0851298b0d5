// An error inside call() or acall() reaches the error handler even when a
// try further out catches it; pcall() and pacall() stay silent, and an
// error caught inside the called function never reaches it.
seterrorhandler(function(e) { print("handler: " + e + "\n"); });
local thrower = function(msg) { throw msg; };
try { thrower.call(this, "in call"); } catch (e) { print("caught " + e + "\n"); }
try { thrower.acall([this, "in acall"]); } catch (e) { print("caught " + e + "\n"); }
try { thrower.pcall(this, "in pcall"); } catch (e) { print("caught " + e + "\n"); }
try { thrower.pacall([this, "in pacall"]); } catch (e) { print("caught " + e + "\n"); }
local inner = function() { try { throw "inside"; } catch (e) { return "kept " + e; } };
print(inner.call(this) + "\n");
// a plain call inside the same try is caught there without the handler
try { thrower("direct"); } catch (e) { print("caught " + e + "\n"); }
