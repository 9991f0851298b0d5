// getinfos() of a native function: typecheck lists the parameter type masks
// and is null for a function declared without one.
local withMask = "abc".slice.getinfos();
local without = print.getinfos();
print(typeof withMask.typecheck + " " + withMask.typecheck.len() + " " + without.typecheck + " " + without.native + "\n");
