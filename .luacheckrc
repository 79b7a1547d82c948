std = "luajit"
max_line_length = 110
self = false

-- The globals that the client gives scripts, with their members, as the classes describe them: `./dev lint`
-- writes the list before it checks, so a misspelt class or member is found before the game runs.
local listed, surface = pcall(dofile, "build/lint/script-surface.lua")
if listed then
  stds.ormo = surface
  std = "luajit+ormo"
else
  -- Without the list (luacheck run by hand before a build), any global that begins with a capital passes.
  ignore = { "113/[A-Z].*", "112/[A-Z].*" }
end
