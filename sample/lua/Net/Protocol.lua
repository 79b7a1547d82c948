-- The sample server's operations, pushed messages and error codes (tools/sample_server/sample_protocol.h).
local Protocol = {
  -- (string account) -> (int playerId, string name)
  LOGIN = 101,
  -- () -> no reply: the server drops the connection, as a lost network would
  DROP_ME = 102,
  -- pushed: (string text, int playersOnline)
  WELCOME = 2001,
  -- pushed: (string from, string text), a chat line from another player
  CHAT = 2002,

  ERROR_NO_ACCOUNT = 30001,
  ERROR_UNKNOWN_OPERATION = 30404,

  -- session types the network pump serves
  GAME_SESSION = 1,
}

return Protocol
