-- The login: connect, call the login operation, then wait for the server's welcome. `show(state, text)`
-- hears each step ('connecting', 'online' or 'offline'), and so does standard output. A connection lost
-- while online is opened again, and the login repeated, after a short wait.
local Protocol = require 'Net.Protocol'
local GameSession = require 'Net.GameSession'

local Login = {}

local RECONNECT_SECONDS = 1

local leaving = false

-- `done(player, again)` runs once the welcome has arrived; `player` holds id, name and welcome, and
-- `again` is true after a reconnection.
function Login.Start(url, account, show, done)
  local player = {}
  local online, logins = false, 0
  local function say(state, text)
    print('[Login] ' .. text)
    show(state, text)
  end

  GameSession.OnPush(Protocol.WELCOME, function(stream)
    player.welcome = stream:readString()
    local count = stream:readInt()
    online = true
    say('online', string.format('pushed message: "%s" (%d online)', player.welcome, count))
    done(player, logins > 1)
  end)

  local open
  local function onEvent(event, address)
    if event == 'connected' then
      say('connecting', 'encrypted session open to ' .. url)
      GameSession.Call(Protocol.LOGIN, function(stream)
        stream:writeString(account)
      end, function(stream)
        player.id = stream:readInt()
        player.name = stream:readString()
        logins = logins + 1
        say('connecting', string.format('logged in by remote call as %s, player %d', player.name, player.id))
      end, function(code, text)
        say('offline', string.format('login failed: %d %s', code, text))
      end)
    elseif event == 'failed' then
      say('offline', 'cannot reach the server at ' .. address)
    elseif online and not leaving then
      online = false
      say('offline', 'the connection was lost; reconnecting')
      TimerManager.AddTimer(RECONNECT_SECONDS, 0, 1, open)
    elseif leaving then
      say('offline', 'left the server')
    else
      say('offline', 'the server closed the session')
    end
  end
  open = function()
    GameSession.Close()
    say('connecting', 'connecting to ' .. url)
    GameSession.Open(url, true, onEvent)
  end
  open()
end

-- Asks the server to drop the connection, as a lost network would.
function Login.LoseConnection()
  GameSession.Call(Protocol.DROP_ME, nil, function() end, function() end)
end

-- Closes the session for good: no reconnection follows.
function Login.Leave()
  leaving = true
  GameSession.Close()
end

return Login
