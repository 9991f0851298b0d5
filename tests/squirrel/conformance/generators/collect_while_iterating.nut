// the collector runs while a generator that nothing else references is iterated
function gen() { for (local i = 0; i < 3; i++) { collectgarbage(); yield i; } }
foreach (v in gen()) print(v);
print("\n");
