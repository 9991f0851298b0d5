-- String building by concatenation.
function run()
    local s, n = "", 0
    for i = 0, 9999 do
        s = s .. i .. ","
        local k = "key" .. (i % 100)
        n = n + #k
    end
    return #s + n
end
