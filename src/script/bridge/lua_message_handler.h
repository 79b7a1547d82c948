// QRNLuaMessageHandler: pushed messages for scripts, one handler per command number.
//
//   QRNLuaMessageHandler.registerHandler(1001, function(command)
//     local text = CLuaQrnSerializestream.InstanceNo():readString()   -- the body, read inside the handler
//   end)
//
// A later registration for a command replaces the earlier one; there is no removal. Messages reach the
// handler inside the network pump.
//
// Main thread only.
#pragma once

#include <optional>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "net/rmi/message_block.h"
#include "script/bridge/net_values.h"

namespace ormo::script {

using MessageHandler = engine::Callback<void(int)>;

class QRNLuaMessageHandler : public net::IMessageHandler {
 public:
  QRNLuaMessageHandler() = default;
  QRNLuaMessageHandler(int command, MessageHandler handler)
      : command(command), messageBaseHandler(std::move(handler)) {}

  static void registerHandler(int command, MessageHandler handler);
  // Reads from `stream` while the script's handler runs.
  void onMessage(net::CMessageBlock& message, net::CSerializeStream& stream) override;

  int command = 0;
  MessageHandler messageBaseHandler;

  static void Describe(auto& type) {
    type.Named("QRNLuaMessageHandler");
    type.Constructor(
        +[] { return QRNLuaMessageHandler(); }, engine::Says("", "a handler of pushed messages"));
    type.Static("registerHandler", &QRNLuaMessageHandler::registerHandler,
                engine::Says("command, handler",
                             "handler(command) for every pushed message of that command, read from the "
                             "shared stream; replaces the one before"));
    type.Method("onMessage", &QRNLuaMessageHandler::onMessageFromScript,
                engine::Says("message, stream", "delivers a pushed message to the handler"));
  }

 private:
  // A stream handed in by a script is read from a copy; nil gives the defaults.
  void onMessageFromScript(net::CMessageBlock* message, std::optional<net::CSerializeStream> stream);
  void Deliver(net::CSerializeStream* stream);
};

}  // namespace ormo::script
