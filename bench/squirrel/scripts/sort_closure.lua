-- Sorting 100,000 integers with a closure comparator (descending).
data = {}
local seed = 12345
for i = 1, 100000 do seed = (seed * 1103515245 + 12345) & 0x7fffffff; data[i] = seed end
function run()
    local a = table.move(data, 1, #data, 1, {})
    table.sort(a, function(x, y) return x > y end)
    for i = 2, #a do if a[i - 1] < a[i] then return -1 end end
    return #a
end
