-- Integer arithmetic with %, //, & and << in a loop.
function run()
    local s, t = 0, 0
    for i = 0, 2999999 do
        s = (s + (i & 7) + (i << 2)) % 1000003
        t = (t + s // 7) & 0xffff
    end
    return s + t
end
