-- Chat from other players: each pushed line is masked by the sensitive-word filter before anyone sees it,
-- then handed to `show(from, text)`.
local Protocol = require 'Net.Protocol'
local GameSession = require 'Net.GameSession'

local Chat = {}

function Chat.Start(show)
  GameSession.OnPush(Protocol.CHAT, function(stream)
    local from = stream:readString()
    local text = KeywordFilter.searchKeyword(stream:readString())
    print(string.format('[Chat] %s: %s', from, text))
    show(from, text)
  end)
end

return Chat
