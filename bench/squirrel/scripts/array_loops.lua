-- Plain for loops of integer arithmetic that read and write arrays: a sieve
-- and a running sum over a table of values (0-based like the Squirrel side).
function run()
    local n = 200000
    local sieve = {}
    for i = 0, n - 1 do sieve[i] = true end
    local count = 0
    for i = 2, n - 1 do
        if sieve[i] then
            count = count + 1
            for j = i * 2, n - 1, i do sieve[j] = false end
        end
    end
    local v = {}
    for i = 0, 999 do v[i] = (i * 37) % 101 end
    local s = 0
    for r = 0, 999 do
        for i = 1, 999 do s = (s + v[i] * v[i - 1] + r) & 0xffffff end
    end
    return count + s
end
