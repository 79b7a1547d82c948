/*
 * Carries pushed network messages to script functions. registerHandler wraps a function in a
 * handler object and gives it to the message queue under its command number. A message from the
 * network and one delivered by a script both end in Deliver, which opens the shared script stream
 * on the body, calls the function with the command and logs its failure.
 */
#include "script/bridge/lua_message_handler.h"

#include "core/logger.h"
#include "script/bridge/lua_qrn_serializestream.h"

namespace ormo::script {

void QRNLuaMessageHandler::registerHandler(int command, MessageHandler handler) {
  // The command is given twice: as the queue's key, and to the object, which passes it on to the
  // script.
  net::CBigMessageQueue::instance().registeHandler(
      command, std::make_shared<QRNLuaMessageHandler>(command, std::move(handler)));
}

void QRNLuaMessageHandler::onMessage(net::CMessageBlock&, net::CSerializeStream& stream) { Deliver(&stream); }

void QRNLuaMessageHandler::onMessageFromScript(net::CMessageBlock*,
                                               std::optional<net::CSerializeStream> stream) {
  // The pointer is to this function's own parameter, so Deliver must not keep it after returning.
  Deliver(stream ? &*stream : nullptr);
}

void QRNLuaMessageHandler::Deliver(net::CSerializeStream* stream) {
  // A copy: the handler may register its replacement, which drops this object's own.
  const MessageHandler handler = messageBaseHandler;
  if (!handler) return;
  // Declared outside the if so that the reading stays open until the handler has returned.
  std::optional<CLuaQrnSerializestream::Reading> reading;
  if (stream) reading.emplace(*stream);
  if (const std::optional<std::string> failure = handler.Try(command))
    core::Logger::LogError("[LogError]QRNLuaMessageHandler onMessage: " + *failure, false);
}

}  // namespace ormo::script
