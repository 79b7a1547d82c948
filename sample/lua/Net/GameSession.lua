-- One session to the game server: opening it, calls with their reply and error handlers, pushed messages.
-- Every handler runs inside the network pump, a few frames after the server has answered.
local Protocol = require 'Net.Protocol'

local GameSession = {}

local CONNECTED, CLOSED, CONNECT_FAILED = 1, 2, 3

-- Opens the session to "host:port"; `listener` gets "connected", "closed" or "failed" (with the address).
function GameSession.Open(url, encrypted, listener)
  local sessions = CLuaSessionManager.Instance()
  sessions:SetIsEncry(encrypted)
  sessions:createSession(Protocol.GAME_SESSION, url, function(_, event, _, address)
    if event == CONNECTED then
      listener('connected')
    elseif event == CLOSED then
      listener('closed')
    elseif event == CONNECT_FAILED then
      listener('failed', address)
    end
  end)
end

function GameSession.Close()
  CLuaSessionManager.Instance():abandon(Protocol.GAME_SESSION)
end

-- Calls `operation`: `write(stream)` writes the arguments; `onReply(stream)` reads the results, and
-- `onError(code, text)` hears a failure (the server's error, or 20003 when no reply came in time).
function GameSession.Call(operation, write, onReply, onError)
  local stream = CLuaQrnSerializestream.Instance(true)
  local outgoing = CLuaQrnOutgoing.Instance()
  outgoing:perpareInvoke(function()
    onReply(CLuaQrnSerializestream.InstanceNo())
  end, onError, Protocol.GAME_SESSION, operation)
  if write then write(stream) end
  outgoing:invokeAsyncInAMIF()
  outgoing:clear()
end

-- `handler(stream)` reads each pushed message of `command`.
function GameSession.OnPush(command, handler)
  QRNLuaMessageHandler.registerHandler(command, function()
    handler(CLuaQrnSerializestream.InstanceNo())
  end)
end

return GameSession
