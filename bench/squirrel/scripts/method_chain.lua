-- Methods calling other methods of the same object through self.
local Particle = {}
Particle.__index = Particle
function Particle.new() return setmetatable({ x = 0, y = 0, vx = 1, vy = 2 }, Particle) end
function Particle:step() self:move(); self:bounce(); return self.x + self.y end
function Particle:move() self.x = self.x + self.vx; self.y = self.y + self.vy end
function Particle:bounce()
    if self.x > 1000 or self.x < 0 then self.vx = -self.vx end
    if self.y > 1000 or self.y < 0 then self.vy = -self.vy end
end
function run()
    local p, s = Particle.new(), 0
    for i = 0, 299999 do s = (s + p:step()) & 0xffffff end
    return s
end
