-- The login: connect, call the login operation, then wait for the server's welcome.
local Protocol = require 'Net.Protocol'
local GameSession = require 'Net.GameSession'

local Login = {}

local function say(text)
  print('[Login] ' .. text)
end

-- `done(player)` runs once the welcome has arrived; `player` holds id, name and welcome.
function Login.Start(url, account, done)
  local player = {}

  GameSession.OnPush(Protocol.WELCOME, function(stream)
    player.welcome = stream:readString()
    local online = stream:readInt()
    say(string.format('pushed message: "%s" (%d online)', player.welcome, online))
    done(player)
  end)

  GameSession.Open(url, true, function(event, address)
    if event == 'connected' then
      say('encrypted session open to ' .. url)
      GameSession.Call(Protocol.LOGIN, function(stream)
        stream:writeString(account)
      end, function(stream)
        player.id = stream:readInt()
        player.name = stream:readString()
        say(string.format('logged in by remote call as %s, player %d', player.name, player.id))
      end, function(code, text)
        say(string.format('login failed: %d %s', code, text))
      end)
    elseif event == 'failed' then
      say('cannot reach the server at ' .. address)
    else
      say('the server closed the session')
    end
  end)
end

return Login
