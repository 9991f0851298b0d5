-- Runs a workload script's run() several times; prints "seconds result" per run
-- (processor time, like the Squirrel side of the comparison).
local script, runs = arg[1], tonumber(arg[2])
dofile(script)
for _ = 1, runs do
    local t0 = os.clock()
    local r = run()
    print(string.format("%.6f %d", os.clock() - t0, r))
end
