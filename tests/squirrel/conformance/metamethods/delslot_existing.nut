// 'delete' on a table whose delegate has _delslot calls it even when the
// slot exists; the slot stays unless the metamethod removes it.
local d = { _delslot = function(k) { print("_delslot " + k + "\n"); if (k == "gone") rawdelete(k); } };
local t = delegate d : { k = 1, gone = 2 };
delete t.k;
delete t.gone;
delete t.absent;
print(("k" in t) + " " + ("gone" in t) + "\n");
