// The network engine against a byte-level server over real TCP on loopback.
#include "net/rmi/session.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "net/io/net_service.h"
#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "net/rmi/incoming.h"
#include "net/rmi/message_block.h"
#include "net/rmi/outgoing.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/wire_server.h"

namespace ormo::net {
namespace {

using namespace std::chrono_literals;
using test::Hex;
using test::ToHex;
using test::WireServer;

// Records connection events as numbers: 1 for connected, 2 for a failed connect, 3 for closed.
// Each handler notes the event first, then runs the engine's own handling if wanted, then the
// test's hook. An event is therefore on record even if the hook throws, and the hook sees the
// state the engine's handling left behind.
struct Events : CRMIConnectionEvent {
  explicit Events(bool base) : base(base) {}
  bool base;  // whether the engine's own handling runs too
  std::vector<int> seen;
  std::function<void(int)> onEvent;
  void onConnected(const std::shared_ptr<CRMIConnection>& connection,
                   const std::shared_ptr<CSession>& session) override {
    seen.push_back(1);
    if (base) CRMIConnectionEvent::onConnected(connection, session);
    if (onEvent) onEvent(1);
  }
  void onClosed(const std::shared_ptr<CRMIConnection>& connection) override {
    seen.push_back(3);
    if (base) CRMIConnectionEvent::onClosed(connection);
    if (onEvent) onEvent(3);
  }
  void onConnectError(const std::string& url, const std::shared_ptr<CSession>& session) override {
    seen.push_back(2);
    if (base) CRMIConnectionEvent::onConnectError(url, session);
    if (onEvent) onEvent(2);
  }
};

// A callback that keeps everything it is told, so a test can check both what came and how often.
// By default a reply's body is read as one int32; onResponse replaces that reading.
struct Call : CRMIObject {
  int responses = 0;
  std::vector<std::pair<int, std::string>> errors;
  std::vector<int32_t> results;
  std::function<void(CSerializeStream&)> onResponse;
  void __response(CSerializeStream& stream) override {
    // Counted before the body is read, so a reply whose reading throws still counts as a response.
    ++responses;
    if (onResponse) {
      onResponse(stream);
    } else {
      results.push_back(stream.readInt());
    }
  }
  void qrnException(const CException& ex) override { errors.emplace_back(ex.code(), ex.message()); }
  // Replies and errors together. A call that wants a reply must end at exactly 1; 2 would mean it
  // was completed twice.
  size_t completions() const { return size_t(responses) + errors.size(); }
};

// The engine driven as the script bridge drives it: one session, pumped by hand.
class Client {
 public:
  // The session is filled in by createSession and brings its communicator along. The encryption
  // setting has to match the server's and is made before any connect.
  Client(std::string url, bool encrypted, bool base = true)
      : url_(std::move(url)), events(std::make_shared<Events>(base)) {
    CCommunicatorManager::instance().createSession(1, url_, session, events);
    communicator = session->getCommunicator();
    communicator->SetIsEncry(encrypted);
  }
  // The manager is shared by the whole process and knows communicators by their address, so each
  // client takes its own out again.
  ~Client() { CCommunicatorManager::instance().removeCommunicator(url_); }

  void Pump() {
    // A local reference keeps the session alive for the whole pump, even if a callback resets the
    // member.
    const std::shared_ptr<CSession> held = session;
    held->proccessTimeoutObj();
    held->processSessionEvent();
    if (const auto connection = held->getConnection()) connection->activeHandleData();
    // The connection is fetched again because handling the data may have closed it. Flushing comes
    // last, so calls made by callbacks during this pump still leave with it.
    if (const auto connection = held->getConnection()) connection->flush();
  }
  // Pumps until the condition holds, or returns false once the wall-clock time has run out. Given
  // a condition that is never true, it simply pumps for that long, which tests use to let unwanted
  // late events show up.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pump();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  bool Connect() {
    // A result of 0 only means that the attempt has started. The outcome arrives as an event
    // during a pump, and the first one must be 1, not 2.
    if (communicator->connect() != 0) return false;
    return PumpUntil([&] { return !events->seen.empty(); }) && events->seen[0] == 1;
  }

  // Makes one call the way a caller of the engine does: prepareInvoke writes the head and
  // registers the callback, the arguments follow it in the same stream, and invokeAsync queues the
  // packet or parks it until there is a connection. Nothing leaves an open connection before the
  // next flush. The returned object may already hold an error.
  std::shared_ptr<Call> Invoke(int16_t operation,
                               const std::function<void(CSerializeStream&)>& arguments = {},
                               bool wantReply = true) {
    auto callback = std::make_shared<Call>();
    CContext context{session->getConnection(), session};
    // One stream serves all calls, so the previous packet has to go first.
    stream.clear();
    SRMICall head;
    head.rmiIdentity = operation;
    std::shared_ptr<CRMIObjectBind> record;
    // With no callback the message id stays 0 and nothing waits for an answer. A false result
    // means the call was refused, and the callback has already been given the error.
    if (!COutgoing::prepareInvoke(context, stream, head, wantReply ? callback : nullptr, record,
                                  ERMIMessageType::MessageTypeCall)) {
      return callback;
    }
    if (arguments) arguments(stream);
    COutgoing::invokeAsync(context, head, stream, record);
    return callback;
  }

  std::string url_;
  std::shared_ptr<Events> events;
  std::shared_ptr<CSession> session;
  std::shared_ptr<CCommunicator> communicator;
  CSerializeStream stream;
};

class Rmi : public testing::TestWithParam<bool> {
 protected:
  bool encrypted() const { return GetParam(); }
  // The time-out is process-wide, and some tests shorten it.
  void TearDown() override { CRMIConfig::instance().setTimeOut(10000); }
};

// Runs each Rmi test twice, once per encryption setting. Test cases are expanded when the program
// starts, so those defined further down are covered as well.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, Rmi, testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

TEST_P(Rmi, CallsCarryTheirHeadAndArgumentsAndRepliesReachTheirCallback) {
  // The server is declared before the client and is therefore destroyed after it.
  WireServer server(encrypted());
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, call.rmiIdentity * 10)});
  });
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());

  // The zero int shows how the bit mark works: it is sent as a flag bit and takes no bytes in the
  // body.
  const auto first = client.Invoke(7, [](CSerializeStream& s) {
    s.writeInt(0);
    s.writeString("hi");
  });
  const auto second = client.Invoke(8);
  ASSERT_TRUE(client.PumpUntil([&] { return first->completions() && second->completions(); }));
  EXPECT_THAT(first->results, testing::ElementsAre(70));
  EXPECT_THAT(second->results, testing::ElementsAre(80));

  const std::vector<test::WireCall> calls = server.Calls();
  ASSERT_EQ(calls.size(), 2u);
  // flag byte 0x80: the int was zero, the string's size present; then type, id 1, async, operation 7
  EXPECT_EQ(ToHex(calls[0].packet), "01 80 00 01 00 00 00 01 07 00 02 68 69");
  // No argument means no flag byte, so the packet starts with a count of 00, followed by type 00,
  // id 2, the asynchronous model and operation 8.
  EXPECT_EQ(ToHex(calls[1].packet), "00 00 02 00 00 00 01 08 00");
  EXPECT_EQ(server.FramesReceived(), 1);  // both left in one frame at one pump
  EXPECT_EQ(client.session->waitingCount(), 0u);
}

// Each operation number selects one kind of failed reply. Status 1 becomes the time-out error, an
// error reply passes its own code and text through, and status 4 becomes the unknown exception. A
// body that ends too early fails only its own call, with the serialize code, and does not raise
// out of the pump.
TEST_P(Rmi, FailedRepliesCarryTheirCodes) {
  WireServer server(encrypted());
  server.OnCall([&](const test::WireCall& call) {
    std::vector<uint8_t> reply;
    switch (call.rmiIdentity) {
      case 1:
        reply = WireServer::Reply(call.messageId, 1);
        break;
      case 2:
        reply = WireServer::ReplyError(call.messageId, "bad", 7);
        break;
      case 3:
        reply = WireServer::ReplyError(call.messageId, "user", 30001);
        break;
      case 4:
        reply = WireServer::Reply(call.messageId, 4);
        break;
      case 5:
        reply = WireServer::Reply(call.messageId, 2, Hex("00 05 61"));
        break;  // cut short
    }
    server.SendPackets(call.connection, {reply});
  });
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  std::vector<std::shared_ptr<Call>> calls;
  for (int16_t operation = 1; operation <= 5; ++operation) calls.push_back(client.Invoke(operation));
  ASSERT_TRUE(client.PumpUntil([&] {
    return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c->completions() > 0; });
  }));
  using Error = std::pair<int, std::string>;
  EXPECT_THAT(calls[0]->errors, testing::ElementsAre(Error{20003, "CTimeOutException"}));
  EXPECT_THAT(calls[1]->errors, testing::ElementsAre(Error{7, "bad"}));
  EXPECT_THAT(calls[2]->errors, testing::ElementsAre(Error{30001, "user"}));
  EXPECT_THAT(calls[3]->errors, testing::ElementsAre(Error{10000, "UnkownException"}));
  EXPECT_THAT(calls[4]->errors, testing::ElementsAre(Error{10008, "ExceptionCodeSerialize"}));
  for (const auto& call : calls) EXPECT_EQ(call->completions(), 1u);

  // the connection stayed up through all of it
  const auto after = client.Invoke(6);
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 1)});
  });
  ASSERT_TRUE(client.PumpUntil([&] { return after->completions() > 0; }));
  EXPECT_EQ(after->responses, 1);
}

TEST_P(Rmi, RepliesSplitAtEveryByteOrManyToAReadArriveOnce) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  std::vector<std::shared_ptr<Call>> calls;
  for (int16_t i = 0; i < 6; ++i) calls.push_back(client.Invoke(i));
  client.Pump();
  // The server has no call handler here, so nothing is answered until the test sends its hand-made
  // frames.
  ASSERT_TRUE(server.WaitForCalls(6));
  const auto ids = server.Calls();
  // Two replies a byte at a time, then four frames in one write, one of them repeating an answered id.
  std::vector<uint8_t> slow = server.Frame({WireServer::ReplyInt(ids[0].messageId, 100)});
  const std::vector<uint8_t> second = server.Frame({WireServer::ReplyInt(ids[1].messageId, 101)});
  slow.insert(slow.end(), second.begin(), second.end());
  // One byte per write with a pause between them, so that frame heads and bodies are both cut at
  // every position.
  server.SendRaw(0, slow, 1, 1ms);
  std::vector<uint8_t> burst;
  for (size_t i = 2; i < 6; ++i) {
    const auto frame = server.Frame({WireServer::ReplyInt(ids[i].messageId, int32_t(100 + i)),
                                     WireServer::ReplyInt(ids[0].messageId, -1)});
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  server.SendRaw(0, burst);
  ASSERT_TRUE(client.PumpUntil([&] {
    return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c->completions() > 0; });
  }));
  // Gives a wrongly delivered duplicate time to arrive before the results are compared.
  client.PumpUntil([] { return false; }, 50ms);
  for (size_t i = 0; i < 6; ++i) EXPECT_THAT(calls[i]->results, testing::ElementsAre(int32_t(100 + i))) << i;
}

// Two good messages enclose one for a command without a handler and one whose handler throws. That
// the last one arrives shows that neither stops the dispatch or escapes from the pump.
TEST_P(Rmi, PushedMessagesReachTheHandlerOfTheirCommand) {
  struct Handler : IMessageHandler {
    std::vector<std::string> seen;
    void onMessage(CMessageBlock& message, CSerializeStream& stream) override {
      const int32_t body = stream.readInt();
      if (body == 13) throw std::runtime_error("a handler's own error");
      // Command, number of to ids and body, so the pushed packet below reads as "300:1:9".
      seen.push_back(std::to_string(message.head().command) + ":" +
                     std::to_string(message.head().toIds.size()) + ":" + std::to_string(body));
    }
  };
  auto handler = std::make_shared<Handler>();
  CBigMessageQueue::instance().registeHandler(300, handler);
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  const std::vector<uint8_t> pushed =
      Hex("00 | 04 | FF 2C 01 00 00 | 00 | 01 | 01 02 00 03 04 00 00 00 | 09 00 00 00");
  const std::vector<uint8_t> unknown = Hex("00 | 04 | 05 | 00 | 00 | 01 00 00 00");
  // 0D is 13, the body at which the handler throws.
  const std::vector<uint8_t> raising = Hex("00 | 04 | FF 2C 01 00 00 | 00 | 00 | 0D 00 00 00");
  server.SendPackets(0, {pushed, unknown, raising, pushed});
  ASSERT_TRUE(client.PumpUntil([&] { return handler->seen.size() == 2; }));
  EXPECT_THAT(handler->seen, testing::ElementsAre("300:1:9", "300:1:9"));
  // The queue is shared by the process and the handler belongs to this test, so it is taken out
  // again.
  CBigMessageQueue::instance().registeHandler(300, nullptr);
}

TEST_P(Rmi, CallsWithoutReplyAndStrayRepliesAreLeftAlone) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  client.Invoke(
      9, [](CSerializeStream& s) { s.writeByte(1); }, false);
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(1));
  // Id 0 tells the server that no reply is wanted.
  EXPECT_EQ(server.Calls()[0].messageId, 0);
  const auto waiting = client.Invoke(10);
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(2));
  // a reply to id 0, one to an id nobody waits for, a call from the server, then the real reply
  server.SendPackets(
      0, {WireServer::ReplyInt(0, 1), WireServer::ReplyInt(999, 1), Hex("00 00 05 00 00 00 01 01 00"),
          WireServer::ReplyInt(server.Calls()[1].messageId, 5)});
  ASSERT_TRUE(client.PumpUntil([&] { return waiting->completions() > 0; }));
  EXPECT_THAT(waiting->results, testing::ElementsAre(5));
}

TEST_P(Rmi, KeepAliveLeavesAfterSilence) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  // Shortened before connecting, so that the silence falls well within the pump's limit of 5 s.
  client.communicator->getConnection()->setKeepAliveDelay(50);
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.PumpUntil([&] { return !server.Packets().empty(); }));
  // The same bytes as the keep-alive call in the records test: id 0, asynchronous, operation 1.
  EXPECT_EQ(ToHex(server.Packets()[0]), "00 00 00 00 00 00 01 01 00");
}

TEST_P(Rmi, CallsTimeOutOnceAndLateRepliesAreIgnored) {
  // Set before the call is made, so that its wait ends after a fraction of a second.
  CRMIConfig::instance().setTimeOut(150);
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  const auto call = client.Invoke(3);
  ASSERT_TRUE(client.PumpUntil([&] { return call->completions() > 0; }));
  EXPECT_THAT(call->errors, testing::ElementsAre(std::pair<int, std::string>{20003, "CTimeOutException"}));
  ASSERT_TRUE(server.WaitForCalls(1));
  // The call was sent and the server knows its id, but that id no longer waits, so the reply must
  // not complete it again.
  server.SendPackets(0, {WireServer::ReplyInt(server.Calls()[0].messageId, 1)});
  client.PumpUntil([] { return false; }, 100ms);
  EXPECT_EQ(call->completions(), 1u);
}

// One whole reply, the first 7 bytes of another and then the close reach the client together. The
// whole reply has to be delivered before the close event; the call whose reply was cut off is
// failed by the engine's own close handling.
TEST_P(Rmi, WhatTheServerSentBeforeClosingIsHandledBeforeTheCloseEvent) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  const auto answered = client.Invoke(1);
  const auto waiting = client.Invoke(2);
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(2));
  std::vector<uint8_t> bytes = server.Frame({WireServer::ReplyInt(server.Calls()[0].messageId, 42)});
  const std::vector<uint8_t> cut = server.Frame({WireServer::ReplyInt(server.Calls()[1].messageId, 43)});
  bytes.insert(bytes.end(), cut.begin(), cut.begin() + 7);  // the next frame ends mid-way
  server.SendRaw(0, bytes);
  server.Close(0);
  std::vector<size_t> answeredAtEvent;
  // Installed after the connect event, so only the close is noted. The value 1 means the answered
  // call was already complete at that moment.
  client.events->onEvent = [&](int) { answeredAtEvent.push_back(answered->completions()); };
  ASSERT_TRUE(client.PumpUntil([&] { return client.events->seen.size() == 2; }));
  EXPECT_THAT(answeredAtEvent, testing::ElementsAre(1u));
  EXPECT_THAT(answered->results, testing::ElementsAre(42));
  using Error = std::pair<int, std::string>;
  EXPECT_THAT(waiting->errors, testing::ElementsAre(Error{20005, "CConnectionClosedException"}));
  client.PumpUntil([] { return false; }, 50ms);
  EXPECT_THAT(client.events->seen, testing::ElementsAre(1, 3));  // one close event

  // A closed session refuses calls at once.
  const auto late = client.Invoke(4);
  EXPECT_THAT(late->errors, testing::ElementsAre(Error{20004, "CConnectionNotConnectException"}));
  EXPECT_EQ(client.session->waitingCount(), 0u);
}

// Unlike a damaged reply body, a damaged packet head cannot be put down to a single call: the
// exception leaves the pump once, and the connection is closed. The good reply ahead of it in the
// same batch is still delivered.
TEST_P(Rmi, DamagedDataRaisesOnceAndClosesTheConnection) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  const auto call = client.Invoke(1);
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(1));
  // a good reply, then a packet whose type is out of range
  server.SendPackets(0, {WireServer::ReplyInt(server.Calls()[0].messageId, 1), Hex("00 09")});
  // Every pump here may meet the damage, so each one stands inside the handler.
  int raised = 0;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (client.events->seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    try {
      client.Pump();
    } catch (const CException& ex) {
      EXPECT_EQ(ex.code(), 10008);
      ++raised;
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(call->responses, 1);
  EXPECT_THAT(client.events->seen, testing::ElementsAre(1, 3));
  ASSERT_TRUE(server.WaitFor([&] { return server.PeerClosed(0); }));
}

// No pump takes place between the call and the abandon, so it is abandon itself that must send the
// batched call before closing. The events are then delivered directly, without a flush that could
// hide a missing send.
TEST_P(Rmi, AbandonSendsTheBatchThenCloses) {
  WireServer server(encrypted());
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  client.Invoke(5, {}, false);
  client.session->abandon();
  client.session->processSessionEvent();
  EXPECT_THAT(client.events->seen, testing::ElementsAre(1, 3));
  ASSERT_TRUE(server.WaitFor([&] { return server.PeerClosed(0); }));
  ASSERT_EQ(server.Calls().size(), 1u);
  EXPECT_EQ(server.Calls()[0].rmiIdentity, 5);
}

TEST_P(Rmi, CallsMadeBeforeTheConnectionLeaveInOrderOnceItIsUp) {
  WireServer server(encrypted());
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, call.rmiIdentity)});
  });
  Client client(server.url(), encrypted());
  // The network thread waits until all three are parked, so that none finds the connection up already.
  std::promise<void> parked;
  // Blocks the network thread until the promise is set. The future is shared so that the lambda
  // holding it can be copied.
  NetService::instance().post([ready = parked.get_future().share()] { ready.wait(); });
  std::vector<std::shared_ptr<Call>> calls;
  for (int16_t i = 1; i <= 3; ++i) {
    calls.push_back(client.Invoke(i, [i](CSerializeStream& s) { s.writeShort(i); }));
  }
  EXPECT_EQ(client.session->parkedCount(), 3u);  // the first call started the connect
  parked.set_value();
  ASSERT_TRUE(client.PumpUntil([&] {
    return std::all_of(calls.begin(), calls.end(), [](const auto& c) { return c->completions() > 0; });
  }));
  for (int16_t i = 1; i <= 3; ++i) EXPECT_THAT(calls[size_t(i - 1)]->results, testing::ElementsAre(i));
  std::vector<int16_t> order;
  // The server lists calls as they arrived, which must be the order in which they were parked.
  for (const auto& call : server.Calls()) order.push_back(call.rmiIdentity);
  EXPECT_THAT(order, testing::ElementsAre(1, 2, 3));
}

// The first call starts the connect by itself, and both calls are parked. When the connect is
// refused, the one with a callback gets the not-connected error and the one without simply
// disappears.
TEST(Connect, ARefusedConnectIsAnEventAndFailsParkedCalls) {
  const std::string url = "127.0.0.1:" + std::to_string(test::UnusedPort());
  Client client(url, false);
  const auto call = client.Invoke(1);
  client.Invoke(2, {}, false);
  ASSERT_TRUE(client.PumpUntil([&] { return !client.events->seen.empty(); }));
  EXPECT_THAT(client.events->seen, testing::ElementsAre(2));
  EXPECT_THAT(call->errors,
              testing::ElementsAre(std::pair<int, std::string>{20004, "CConnectionNotConnectException"}));
  EXPECT_EQ(client.session->parkedCount(), 0u);
  EXPECT_FALSE(client.communicator->isConnecting());
}

// With the engine's close handling left out, nobody fails the waiting call when the connection
// goes. It stays registered until its own time-out, so it ends with 20003 and not with 20005.
TEST(Connect, ABridgeLikeHandlerLeavesWaitingCallsToTheirTimeOut) {
  CRMIConfig::instance().setTimeOut(150);
  WireServer server;
  Client client(server.url(), false, /*base=*/false);
  ASSERT_TRUE(client.Connect());
  const auto call = client.Invoke(1);
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(1));
  server.Close(0);
  ASSERT_TRUE(client.PumpUntil([&] { return call->completions() > 0; }));
  EXPECT_THAT(call->errors, testing::ElementsAre(std::pair<int, std::string>{20003, "CTimeOutException"}));
  EXPECT_THAT(client.events->seen, testing::ElementsAre(1, 3));
  // No fixture restores the time-out here, so the test does it itself.
  CRMIConfig::instance().setTimeOut(10000);
}

TEST(Connect, AddressesNeedOneHostAndOnePort) {
  const auto communicator = [](const std::string& url) {
    std::shared_ptr<CCommunicator> made;
    CCommunicatorManager::instance().createCommunicator(url, made, nullptr);
    return made;
  };
  // No address at all, a missing port, one part too many, ports outside 0 to 65535, and a host
  // that cannot be resolved: each is refused directly with -1.
  for (const char* url :
       {"", "server", "a:b:c", "127.0.0.1:70000", "127.0.0.1:-1", "no-such-host.invalid:7001"}) {
    const auto made = communicator(url);
    EXPECT_EQ(made->connect(), -1) << url;
    EXPECT_FALSE(made->isConnecting()) << url;  // nothing is under way, so nothing claims to be
    CCommunicatorManager::instance().removeCommunicator(url);
  }
  const auto badPort = communicator("127.0.0.1:port");
  // A port that is not a number throws instead of returning -1.
  EXPECT_ANY_THROW(badPort->connect());
  CCommunicatorManager::instance().removeCommunicator("127.0.0.1:port");

  WireServer server;
  const auto good = communicator(server.url());
  EXPECT_EQ(good->connect(), 0);
  EXPECT_EQ(good->connect(), 0);  // under way: nothing more starts
  EXPECT_TRUE(server.WaitFor([&] { return server.Connections() == 1; }));
  // Leaves time for a second connection to show up, had the repeated connect opened one.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(server.Connections(), 1);
  CCommunicatorManager::instance().removeCommunicator(server.url());
}

TEST(Calls, WithoutSessionOrCommunicatorFailOnce) {
  auto callback = std::make_shared<Call>();
  const std::shared_ptr<CSession> loose = CSession::Make(9);  // bound to no communicator
  CContext context{nullptr, loose};
  CSerializeStream stream;
  SRMICall head;
  std::shared_ptr<CRMIObjectBind> record;
  ASSERT_TRUE(
      COutgoing::prepareInvoke(context, stream, head, callback, record, ERMIMessageType::MessageTypeCall));
  // Preparing needs only a session: it hands out the first id even though no communicator is
  // bound.
  EXPECT_EQ(head.messageId, 1);
  COutgoing::invokeAsync(context, head, stream, record);
  EXPECT_THAT(callback->errors,
              testing::ElementsAre(std::pair<int, std::string>{20009, "ExceptionCodeNotInstantiation"}));
  EXPECT_EQ(loose->waitingCount(), 0u);

  auto second = std::make_shared<Call>();
  ASSERT_TRUE(
      COutgoing::prepareInvoke(context, stream, head, second, record, ERMIMessageType::MessageTypeCall));
  // The record was registered with the loose session, yet the context used for sending names none.
  // The call must fail once and still leave that session's waiting list.
  CContext noSession;
  COutgoing::invokeAsyncBack(noSession, head, stream, record);
  EXPECT_THAT(second->errors,
              testing::ElementsAre(std::pair<int, std::string>{20000, "object not bind session exception"}));
  EXPECT_EQ(loose->waitingCount(), 0u);
  loose->proccessTimeoutObj();
  EXPECT_EQ(second->completions(), 1u);
}

TEST(Calls, APacketTooLargeForAnyFrameFailsAloneWithAWriteError) {
  WireServer server;
  Client client(server.url(), false);
  ASSERT_TRUE(client.Connect());
  const auto huge =
      client.Invoke(1, [](CSerializeStream& s) { s.writeByteSeq(std::vector<uint8_t>(0x80000, 1)); });
  EXPECT_THAT(huge->errors,
              testing::ElementsAre(std::pair<int, std::string>{20006, "CConnectionWriteException"}));
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 3)});
  });
  const auto small = client.Invoke(2);
  ASSERT_TRUE(client.PumpUntil([&] { return small->completions() > 0; }));
  EXPECT_THAT(small->results, testing::ElementsAre(3));
}

// Uses a session and a communicator without any network, and puts the events into the queue by
// hand.
TEST(Sessions, EventsQueuedBeforeAPumpArriveInOrderAndANestedDeliveryDoesNothing) {
  const std::shared_ptr<CCommunicator> communicator = CCommunicator::Make();
  auto events = std::make_shared<Events>(true);
  communicator->setConnectionEvent(events);
  const std::shared_ptr<CSession> session = CSession::Make(3);
  session->bindCommunicator(communicator);
  EXPECT_EQ(communicator->getBindingSession(), session);
  // Delivers from within a delivery: the inner call has to return without effect, so that each
  // event is seen once and in order.
  events->onEvent = [&](int) { session->processSessionEvent(); };
  session->addSessionEvent(ESessionEventType::ESessionEventConnect);
  session->addSessionEvent(ESessionEventType::ESessionEventClose);
  session->processSessionEvent();
  EXPECT_THAT(events->seen, testing::ElementsAre(1, 3));

  // A handler that raises: its event counts as delivered, the rest come next time.
  events->onEvent = [](int event) {
    if (event == 2) throw std::runtime_error("handler");
  };
  session->addSessionEvent(ESessionEventType::ESessionEventError);
  session->addSessionEvent(ESessionEventType::ESessionEventClose);
  // Event 2 is recorded although its handler threw. It is not delivered again, and the close
  // behind it waits for the next call.
  EXPECT_THROW(session->processSessionEvent(), std::runtime_error);
  session->processSessionEvent();
  EXPECT_THAT(events->seen, testing::ElementsAre(1, 3, 2, 3));

  // Without a handler, queued events are dropped.
  communicator->setConnectionEvent(nullptr);
  session->addSessionEvent(ESessionEventType::ESessionEventConnect);
  session->processSessionEvent();
  communicator->setConnectionEvent(events);
  session->processSessionEvent();
  // Still the four events from before: the one queued while there was no handler does not come
  // back when a handler is set again.
  EXPECT_EQ(events->seen.size(), 4u);
}

TEST(Sessions, ParkedCallsThatWaitComeBeforeThoseWithout) {
  const std::shared_ptr<CSession> session = CSession::Make(4);
  auto oneWay = CRMIObjectBind::Create();
  session->pushWaitToSendMessage(oneWay);
  auto waiting = CRMIObjectBind::Create();
  // Registers the record as waiting for a reply. Parking looks it up by its message id, which is
  // why the id is set before the push.
  session->insertBackObject(waiting);
  waiting->setMessageId(1);
  EXPECT_TRUE(session->pushWaitToSendMessage(waiting));
  auto gone = CRMIObjectBind::Create();
  gone->setMessageId(77);
  // Id 77 was never registered, like a call that has already been completed, so there is nothing
  // left to park.
  EXPECT_FALSE(session->pushWaitToSendMessage(gone));
  std::vector<std::shared_ptr<CRMIObjectBind>> parked;
  session->peekWaitToSendMessage(parked);
  // The waiting call comes first although it was parked second. Despite its name, the call also
  // empties the list.
  EXPECT_THAT(parked, testing::ElementsAre(waiting, oneWay));
  EXPECT_EQ(session->parkedCount(), 0u);
}

}  // namespace
}  // namespace ormo::net

namespace ormo::net {
namespace {

TEST(Connect, AConnectedCommunicatorRefusesASecondConnectAndKeepsWorking) {
  WireServer server;
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 8)});
  });
  Client client(server.url(), false);
  ASSERT_TRUE(client.Connect());
  // While a connect is under way a further one returns 0; once connected it returns -1 and leaves
  // the open connection and its state as they were.
  EXPECT_EQ(client.communicator->connect(), -1);
  EXPECT_FALSE(client.communicator->isConnecting());
  const auto call = client.Invoke(1);
  ASSERT_TRUE(client.PumpUntil([&] { return call->completions() > 0; }));
  EXPECT_THAT(call->results, testing::ElementsAre(8));
  EXPECT_EQ(server.Connections(), 1);
}

// The blocked network thread guarantees the order: connect is requested, the session is abandoned,
// and only then can the connection come up. The server sees it open and close, while the client
// gets no event and no connection.
TEST(Connect, AConnectThatCompletesAfterTheSessionWasAbandonedClosesAtOnce) {
  WireServer server;
  Client client(server.url(), false);
  std::promise<void> abandoned;
  NetService::instance().post([ready = abandoned.get_future().share()] { ready.wait(); });
  ASSERT_EQ(client.communicator->connect(), 0);
  client.session->abandon();
  abandoned.set_value();
  ASSERT_TRUE(server.WaitFor([&] { return server.Connections() == 1 && server.PeerClosed(0); }));
  client.PumpUntil([] { return false; }, 50ms);
  EXPECT_TRUE(client.events->seen.empty());
  EXPECT_EQ(client.session->getConnection(), nullptr);
}

TEST(Sessions, OfflineClosesNowAndAbandonsLater) {
  WireServer server;
  Client client(server.url(), false);
  ASSERT_TRUE(client.Connect());
  // The first call detaches the connection at once and a second finds nothing to close. The
  // abandoned state follows later and, as the wait below shows, without any pump.
  EXPECT_TRUE(client.session->offline(0));
  EXPECT_FALSE(client.session->offline(0));
  EXPECT_EQ(client.session->getConnection(), nullptr);
  ASSERT_TRUE(server.WaitFor([&] { return server.PeerClosed(0) && client.session->isAbandon(); }));
}

TEST(Sessions, ASessionThatIsNotPumpedStopsReadingAndCatchesUpAfterwards) {
  struct Counter : IMessageHandler {
    int messages = 0;
    void onMessage(CMessageBlock&, CSerializeStream& stream) override {
      messages += stream.readByteSeq().size() > 0;
    }
  };
  auto counter = std::make_shared<Counter>();
  CBigMessageQueue::instance().registeHandler(77, counter);
  WireServer server;
  Client client(server.url(), false);
  ASSERT_TRUE(client.Connect());
  // 40 frames of nearly 512 KiB each: far more than the client keeps unread
  std::vector<uint8_t> packet = Hex("00 04 4D 00 00 FF");
  // 32 bytes short of 512 KiB leaves room for the head: 10 bytes here, which brings the packet to
  // 524266 bytes.
  const uint32_t size = 0x80000 - 32;
  for (int shift = 0; shift < 32; shift += 8) packet.push_back(uint8_t(size >> shift));
  packet.resize(packet.size() + size, 0x33);
  std::vector<uint8_t> stream;
  for (int i = 0; i < 40; ++i) {
    const std::vector<uint8_t> frame = server.Frame({packet});
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  server.SendRaw(0, stream);
  // No pump runs during this time, so the data, about 20 MiB in all, piles up at the client's end.
  // Afterwards every message must still arrive, none lost and none twice.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(client.PumpUntil([&] { return counter->messages == 40; }, 20s));
  CBigMessageQueue::instance().registeHandler(77, nullptr);
}

}  // namespace
}  // namespace ormo::net

namespace ormo::net {
namespace {

// Many calls meet every end at once: answered, failed, answered twice, never answered, then the server
// closes. Each call completes exactly once, whatever its end.
TEST_P(Rmi, EveryCallCompletesExactlyOnce) {
  WireServer server(encrypted());
  server.OnCall([&](const test::WireCall& call) {
    switch (call.rmiIdentity % 4) {
      case 0:
        server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 1)});
        break;
      case 1:
        server.SendPackets(call.connection, {WireServer::ReplyError(call.messageId, "no", 30002)});
        break;
      case 2:
        server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 2),
                                             WireServer::ReplyInt(call.messageId, 3)});
        break;
      default:
        break;  // left waiting until the close
    }
  });
  Client client(server.url(), encrypted());
  ASSERT_TRUE(client.Connect());
  std::vector<std::shared_ptr<Call>> calls;
  for (int16_t i = 0; i < 200; ++i) {
    calls.push_back(client.Invoke(i));
    // Pumping after every seventh call varies the batches and lets replies arrive between new
    // calls.
    if (i % 7 == 0) client.Pump();
  }
  client.Pump();
  ASSERT_TRUE(server.WaitForCalls(200));
  ASSERT_TRUE(client.PumpUntil([&] {
    size_t done = 0;
    for (const auto& call : calls) done += call->completions();
    // Three of every four calls get an answer, which makes 150 of 200. The sum could also be
    // reached through double completions, so the loop at the end checks each call separately.
    return done >= 150;
  })) <<
      [&] {
        // Evaluated only if the wait fails: it lists the calls that should have been answered but
        // were not completed exactly once, as index=count.
        std::string missing;
        for (size_t i = 0; i < calls.size(); ++i) {
          if (i % 4 != 3 && calls[i]->completions() != 1)
            missing += std::to_string(i) + "=" + std::to_string(calls[i]->completions()) + " ";
        }
        return missing;
      }();
  server.Close(0);
  ASSERT_TRUE(client.PumpUntil([&] { return client.events->seen.size() == 2; }));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i]->completions(), 1u) << i;
    // These calls were never answered, so the close must have ended them, with the closed error
    // and not with a time-out.
    if (i % 4 == 3) {
      EXPECT_THAT(calls[i]->errors,
                  testing::ElementsAre(std::pair<int, std::string>{20005, "CConnectionClosedException"}));
    }
  }
  EXPECT_EQ(client.session->waitingCount(), 0u);
}

}  // namespace
}  // namespace ormo::net
