// The network bridge's classes that scripts see, as globals.
#include "script/binding/machine.h"
#include "script/bridge/lua_message_handler.h"
#include "script/bridge/lua_qrn_outgoing.h"
#include "script/bridge/lua_qrn_serializestream.h"
#include "script/bridge/lua_session_manager.h"
#include "script/bridge/net_values.h"

namespace ormo::script {
namespace {

const BindingList kBridgeClasses =
    Classes<CLuaSessionManager, CLuaQrnOutgoing, CLuaQrnSerializestream, QRNLuaMessageHandler, net::CSession,
            net::CSerializeStream, net::CMessageBlock>("");

}  // namespace
}  // namespace ormo::script
