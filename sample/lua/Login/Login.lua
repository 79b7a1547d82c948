-- The login: connect, call the login operation, then wait for the server's welcome. `show(state, text)`
-- hears each step ('connecting', 'online' or 'offline'), and so does standard output.
local Protocol = require 'Net.Protocol'
local GameSession = require 'Net.GameSession'

local Login = {}

-- `done(player)` runs once the welcome has arrived; `player` holds id, name and welcome.
function Login.Start(url, account, show, done)
  local player = {}
  local function say(state, text)
    print('[Login] ' .. text)
    show(state, text)
  end

  GameSession.OnPush(Protocol.WELCOME, function(stream)
    player.welcome = stream:readString()
    local online = stream:readInt()
    say('online', string.format('pushed message: "%s" (%d online)', player.welcome, online))
    done(player)
  end)

  say('connecting', 'connecting to ' .. url)
  GameSession.Open(url, true, function(event, address)
    if event == 'connected' then
      say('connecting', 'encrypted session open to ' .. url)
      GameSession.Call(Protocol.LOGIN, function(stream)
        stream:writeString(account)
      end, function(stream)
        player.id = stream:readInt()
        player.name = stream:readString()
        say('connecting', string.format('logged in by remote call as %s, player %d', player.name, player.id))
      end, function(code, text)
        say('offline', string.format('login failed: %d %s', code, text))
      end)
    elseif event == 'failed' then
      say('offline', 'cannot reach the server at ' .. address)
    else
      say('offline', 'the server closed the session')
    end
  end)
end

return Login
