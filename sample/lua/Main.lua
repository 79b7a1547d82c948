-- The sample game: it logs in to the sample server and says what happens.
local Login = require 'Login.Login'

local server = os.getenv('ORMO_SAMPLE_SERVER') or '127.0.0.1:47100'

print('[Main] the scripts started; the server is ' .. server)
Login.Start(server, 'Adventurer', function(player)
  print(string.format('[Main] %s is in the game (frame %d)', player.name or '?', Engine.Time.frameCount))
end)
