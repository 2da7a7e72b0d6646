local Shape, Rectangle = {}, {}
Shape.__index, Rectangle.__index = Shape, Rectangle
function Shape:area(height) return self.width end
function Rectangle:area(height) return self.width * height end

local shapes, sum = {setmetatable({width = 3}, Shape), setmetatable({width = 3}, Rectangle)}, 0
for i = 0, 14999999 do sum = (sum + shapes[(i & 1) + 1]:area(i)) & 16777215 end
print(sum)
