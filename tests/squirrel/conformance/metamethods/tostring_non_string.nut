// A _tostring that returns something other than a string is ignored: the
// value prints with its default text.
class Odd { function _tostring() { return 5; } }
class Named { function _tostring() { return "named"; } }
local s = Odd().tostring();
print(s.slice(0, 11) + " " + (typeof s) + " " + Named().tostring() + " " + ("" + Named()) + "\n");
local t = {}.setdelegate({ function _tostring() { return null; } });
print(t.tostring().slice(0, 8) + "\n");
