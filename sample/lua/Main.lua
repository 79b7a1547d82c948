-- The sample game: it shows the login panel, logs in to the sample server and says what happens.
local Login = require 'Login.Login'
local LoginPanel = require 'Login.LoginPanel'
local Sounds = require 'Sound.Sounds'
local Showcase = require 'World.Showcase'

local server = os.getenv('ORMO_SAMPLE_SERVER') or '127.0.0.1:47100'
local content = os.getenv('ORMO_SAMPLE_CONTENT') or 'http://127.0.0.1:47101'

print('[Main] the scripts started; the server is ' .. server)
local panel = LoginPanel.Open()
Sounds.Start()
Showcase.Start()
Login.Start(server, 'Adventurer', function(state, text)
  panel:Show(state, text)
  if state ~= 'connecting' then Sounds.Click() end
end, function(player)
  Sounds.Report()
  print(string.format('[Main] %s is in the game (frame %d); the panel says: %s', player.name or '?',
    Engine.Time.frameCount, panel:Text()))
end)

HttpManager.Instance:Get(content .. '/notice.txt', function(text, failure)
  if text then
    print('[Main] notice over HTTP: ' .. text:gsub('%s+$', ''))
  else
    print('[Main] no notice: ' .. tostring(failure))
  end
end)
