local function make_counter(count)
  return function(step) count = count + step return count end
end

local sum = 0
for i = 0, 1499999 do
  local counter = make_counter(i)
  for step = 0, 4 do sum = (sum + counter(step)) & 16777215 end
end
print(sum)
