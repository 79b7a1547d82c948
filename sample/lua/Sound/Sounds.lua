-- The sample's sounds: music from the start, a click when the login settles, and footsteps that cross in
-- front of the listener from left to right.
local Sounds = {}

local STEPS = 16
local STEP_SECONDS = 0.5

local function walk(_, loaded)
  if not loaded then return end
  local walker = Engine.SceneObject('Walker')
  local x = -6
  TimerManager.AddTimer(1, STEP_SECONDS, STEPS, function()
    walker.transform.position = Engine.Vector3(x, 0, 3)
    AudioManager.PlaySound3D('role/footstep', walker)
    x = x + 12 / STEPS
  end)
end

function Sounds.Start()
  Engine.SceneObject('Ears'):AddComponent(Engine.AudioListener)
  AudioManager.PlayMusic('music/town', 'scene')
  AudioManager.LoadBank('ui', function(_, loaded) Sounds.ui = loaded end)
  AudioManager.LoadBank('role', walk)
end

function Sounds.Click()
  if Sounds.ui then AudioManager.PlaySound2D('ui/click') end
end

function Sounds.Report()
  print('[Sound] the music plays: ' .. tostring(AudioManager.IsEventPlaying('music/town')))
end

return Sounds
