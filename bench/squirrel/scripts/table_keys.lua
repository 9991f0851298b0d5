-- Table reads and writes with string keys.
function run()
    local t, keys = {}, {}
    for i = 0, 999 do local k = "k" .. i; keys[i + 1] = k; t[k] = 0 end
    for i = 0, 999999 do local k = keys[i % 1000 + 1]; t[k] = t[k] + 1 end
    return t.k5 + t.k999
end
