local Shape, Oblong = {}, {}
Shape.__index, Oblong.__index = Shape, Oblong
function Shape:area(height) return self.width end
function Oblong:area(height) return self.width * height end

local shapes, sum = {setmetatable({width = 3}, Shape), setmetatable({width = 3}, Oblong)}, 0
for i = 0, 14999999 do sum = (sum + shapes[(i & 1) + 1]:area(i)) & 16777215 end
print(sum)
