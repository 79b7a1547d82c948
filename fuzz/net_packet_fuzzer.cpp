// Hands packets a server might send to a connection's packet handler, with calls waiting for replies and a
// pushed-message handler that reads its body.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"
#include "net/rmi/connection.h"
#include "net/rmi/incoming.h"
#include "net/rmi/message_block.h"
#include "net/rmi/session.h"

namespace {

using namespace ormo::net;

// Stands behind each waiting call: a reply that reaches it is read as an int and then a string.
// The values are dropped, since the reads themselves are the test.
struct Reader : CRMIObject {
  void __response(CSerializeStream& stream) override {
    stream.readInt();
    stream.readString();
  }
};

struct Pushed : IMessageHandler {
  void onMessage(CMessageBlock&, CSerializeStream& stream) override { stream.readStringSeq(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initializer runs once per process, so later inputs reuse the one handler registered
  // under message type 1.
  static const bool registered = [] {
    CBigMessageQueue::instance().registeHandler(1, std::make_shared<Pushed>());
    return true;
  }();
  (void)registered;
  const std::shared_ptr<CSession> session = CSession::Make(1);
  auto stack = std::make_shared<CGroupProtocol>(std::make_shared<CProtocol>());
  auto connection = std::make_shared<CRMIConnection>(stack, nullptr, EPrccessMessageTypeAll);
  connection->setSession(session);
  // Each pass prepares another call with its own record and reader on the session the connection
  // also uses, so three calls are pending when the packet arrives.
  for (int i = 0; i < 3; ++i) {
    auto record = CRMIObjectBind::Create();
    record->setRMIObject(std::make_shared<Reader>());
    record->setSession(session);
    SRMICall call;
    CIncomming::prepare(session, call, record);
  }
  try {
    // An empty input is passed on too, as a span of length zero.
    connection->handlePacket({data, size}, nullptr);
  } catch (const std::exception&) {
  }
  return 0;
}
