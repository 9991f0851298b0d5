-- Method calls on an object.
local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({ v = 0 }, Counter) end
function Counter:inc(x) self.v = self.v + x end
function Counter:get() return self.v end
function run()
    local c = Counter.new()
    for i = 0, 999999 do c:inc(i & 1) end
    return c:get()
end
