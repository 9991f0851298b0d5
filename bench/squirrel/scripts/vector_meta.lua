-- Vector maths through arithmetic metamethods.
local Vec = {}
Vec.__index = Vec
local function vec(a, b) return setmetatable({ x = a, y = b }, Vec) end
Vec.__add = function(p, o) return vec(p.x + o.x, p.y + o.y) end
Vec.__sub = function(p, o) return vec(p.x - o.x, p.y - o.y) end
Vec.__mul = function(p, k) return vec(p.x * k, p.y * k) end
function run()
    local a, b, sum = vec(1, 2), vec(3, 4), 0
    for i = 0, 199999 do
        local c = (a + b) * (i & 3)
        local d = c - a
        sum = (sum + d.x + d.y) & 0xffffff
    end
    return sum
end
