local cells, sum = {}, 0
for i = 0, 999 do cells[i] = 0 end
for round = 0, 39999 do
  for i = 0, 999 do
    cells[i] = cells[i] + (i & round)
    sum = (sum + cells[i]) & 16777215
  end
end
print(sum)
