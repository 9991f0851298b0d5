-- Instance creation through a constructor.
local Point = {}
Point.__index = Point
function Point.new(a, b)
    local p = setmetatable({ x = 0, y = 0 }, Point)
    p.x = a
    p.y = b
    return p
end
function run()
    local s = 0
    for i = 0, 299999 do
        local p = Point.new(i & 255, 3)
        s = (s + p.x + p.y) & 0xfffff
    end
    return s
end
