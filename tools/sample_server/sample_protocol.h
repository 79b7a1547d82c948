// The sample game's remote operations and pushed messages, as the server numbers them. The sample's
// scripts use the same numbers (sample/lua/Net/Protocol.lua).
#pragma once

#include <cstdint>

namespace ormo::sample {

// Operations: the client calls, the server replies.
constexpr int16_t kKeepAlive = 1;  // one way, sent by the engine itself
// (string account) -> (int playerId, string name); an empty account fails with kErrorNoAccount.
constexpr int16_t kLogin = 101;
// () -> no reply: the server drops the connection, as a lost network would.
constexpr int16_t kDropMe = 102;

// Pushed messages.
// (string text, int playersOnline), sent right after a login's reply.
constexpr int32_t kWelcome = 2001;
// (string from, string text), a chat line from another player, sent after the welcome.
constexpr int32_t kChat = 2002;

// Error codes of failed calls, in the servers' own group.
constexpr int32_t kErrorNoAccount = 30001;
constexpr int32_t kErrorUnknownOperation = 30404;

}  // namespace ormo::sample
