local x, y = 0.1, 0.2
for i = 1, 4000000 do
  x, y = x * x - y * y + 0.1, 2.0 * (x * y) + 0.2
end
print(math.floor(x * 1000))
