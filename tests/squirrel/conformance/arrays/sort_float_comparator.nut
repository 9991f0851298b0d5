// A comparator may return a float: it is truncated to an integer, so a
// difference below 1 in size counts as "equal" (the result of the classic
// 'a.d - b.d' comparator depends on it).
local items = [{ d = 3.5 }, { d = 1.25 }, { d = 7.0 }, { d = 2.0 }];
items.sort(function(a, b) { return a.d - b.d; });
foreach (x in items) print(x.d + " ");
print("\n");
local close = [1.75, 1.0];
close.sort(@(a, b) a - b); // 0.75 truncates to 0: the order is kept
foreach (x in close) print(x + " ");
print("\n");
try { [2, 1].sort(@(a, b) "less"); } catch (e) { print(e + "\n"); }
// a comparator that throws ends the sort with its error; every element stays
local kept = [3, 1, 2];
try { kept.sort(function(a, b) { throw "no order"; }); } catch (e) { print(e + " " + kept.len() + "\n"); }
