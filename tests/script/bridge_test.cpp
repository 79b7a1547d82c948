// Scripts talking to a game server through the bridge: real TCP on loopback, the server written at the byte
// level, every call made and read from Lua.
#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "net/io/net_service.h"
#include "net/rmi/rmi_define.h"
#include "net/rmi/rmi_object.h"
#include "net/stream/serialize_stream.h"
#include "script/binding/machine.h"
#include "script/bridge/lua_qrn_outgoing.h"
#include "script/bridge/lua_qrn_serializestream.h"
#include "script/bridge/lua_session_manager.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/wire_server.h"

namespace ormo::script {
namespace {

using namespace std::chrono_literals;
using test::WireServer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the tests' scripts share: the events they saw and a call made the way a game makes one.
constexpr std::string_view kPrelude = R"(
events = {}
function onEvent(sessionType, event, code, url)
  events[#events + 1] = string.format('%d:%d:%d:%s', sessionType, event, code, url)
end
function call(sessionType, operation, write, onReply, onError)
  local stream = CLuaQrnSerializestream.Instance(true)
  local out = CLuaQrnOutgoing.Instance()
  out:perpareInvoke(onReply, onError, sessionType, operation)
  if write then write(stream) end
  out:invokeAsyncInAMIF()
  out:clear()
end
function connect(sessionType, url)
  CLuaSessionManager.Instance():createSession(sessionType, url, onEvent)
end
)";

// A packet as a server builds it: the head with the bit mark off, then the values with it on.
std::vector<uint8_t> Packet(const std::function<void(net::CSerializeStream&)>& head,
                            const std::function<void(net::CSerializeStream&)>& values) {
  // The head goes in before the bit mark is switched on, so its zeros are written out as plain
  // bytes; switching earlier would let them be folded into the flag bits and shift what the client
  // reads.
  net::CSerializeStream data;
  head(data);
  data.setUseBitMark(true);
  // An empty function means a packet without values; calling it unchecked would throw
  // std::bad_function_call.
  if (values) values(data);
  net::CSerializeStream packet;
  net::CSerializeHelper::appendTo(data, packet);
  return packet.ToBytes();
}

// The message id has to be that of the call being answered, since it is what pairs the reply with
// the handlers waiting in the script.
std::vector<uint8_t> Reply(int32_t messageId, const std::function<void(net::CSerializeStream&)>& results) {
  return Packet(
      [&](net::CSerializeStream& s) {
        s.writeByte(1);
        s.writeInt(messageId);
        s.writeByte(0);
      },
      results);
}

// Carries a command where a reply carries a message id: Push(1001, ...) reaches whatever handler
// the script has registered for 1001, with no call waiting for it.
std::vector<uint8_t> Push(int32_t command, const std::function<void(net::CSerializeStream&)>& body) {
  return Packet(
      [&](net::CSerializeStream& s) {
        s.writeByte(4);
        s.writeSize(command);
        s.writeSize(0);  // no "from" ids
        s.writeSize(0);  // no "to" ids
      },
      body);
}

// The session manager, the outgoing call and the RMI settings are singletons that outlive a test,
// so TearDown has to put back whatever a test may have changed in them.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { machine->Run(kPrelude, "prelude"); }
  void TearDown() override {
    // Covers the session types 1 to 3 that the tests use; a test with another type has to widen
    // the loop. It runs while the machine is still there, because abandoning a session calls the
    // script's event handler.
    for (int type = 1; type <= 3; ++type) CLuaSessionManager::Instance().abandon(type);
    CLuaQrnOutgoing::Instance().clear();
    // The time-out test lowers this to 150, which would otherwise carry over into the tests after
    // it.
    net::CRMIConfig::instance().setTimeOut(10000);
    machine.reset();
    // No connection is left, and what the network thread was doing for them has finished: nothing of it
    // reads the globals while they go.
    std::promise<void> idle;
    // The task holds `idle` by reference, so the wait on the next line also keeps the promise
    // alive until the network thread has set it.
    net::NetService::instance().post([&] { idle.set_value(); });
    idle.get_future().wait();
    ResetGlobals();
  }

  void Run(std::string_view text) { machine->Run(text, "test"); }
  // Truth is Lua's: a global not yet set is nil and counts as false, while 0 counts as true.
  // Restoring the stack top matters because PumpUntil calls this over and over.
  bool Is(std::string_view condition) {
    lua_State* L = machine->state();
    const int top = lua_gettop(L);
    machine->DoString("return " + std::string(condition), "condition");
    const bool result = lua_toboolean(L, -1) != 0;
    lua_settop(L, top);
    return result;
  }
  // tostring runs on the Lua side, so numbers and nil arrive as text too, nil as "nil". The result
  // is copied into a std::string before the stack is cut back.
  std::string Text(std::string_view expression) {
    lua_State* L = machine->state();
    const int top = lua_gettop(L);
    machine->DoString("return tostring(" + std::string(expression) + ")", "text");
    std::string result = lua_tostring(L, -1);
    lua_settop(L, top);
    return result;
  }
  // Pumps as NetManager does until the Lua condition holds.
  bool PumpUntil(std::string_view condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is looked at before the first pump, so one that already holds returns at once
    // without delivering anything.
    while (!Is(condition)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Events, replies and time-outs reach the script from this call, on the test's own thread,
      // so Lua is not entered from the network thread.
      CLuaSessionManager::Instance().runLoop();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Serves the checks that something does not happen: the whole time is spent pumping, and a pass
  // means that nothing came within it.
  void PumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      CLuaSessionManager::Instance().runLoop();
      std::this_thread::sleep_for(1ms);
    }
  }
  // Log lines while it lives.
  struct Logged {
    // The listener captures `this`, so a Logged has to stay where it was made, and the destructor
    // must take the listener out before `lines` goes.
    Logged() {
      listener = engine::Log::AddListener(
          [this](const engine::LogRecord& record) { lines.emplace_back(record.text); });
    }
    ~Logged() { engine::Log::RemoveListener(listener); }
    int listener;
    std::vector<std::string> lines;
  };

  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
};

// The parameter says whether the connection is encrypted. It goes both to the server and to the
// script's SetIsEncry, and the two have to agree for the packets to be understood.
class BridgeWire : public BridgeTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, BridgeWire, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

TEST_P(BridgeWire, CallsRepliesFailuresAndPushesReachTheirScriptHandlers) {
  WireServer server(GetParam());
  server.OnCall([&](const test::WireCall& call) {
    if (call.rmiIdentity == 7) {
      server.SendPackets(call.connection,
                         {Reply(call.messageId,
                                [](net::CSerializeStream& s) {
                                  // The script has to read in this same order: int, string, long,
                                  // byte. The long is 2^40, too big for 32 bits yet exact as a Lua
                                  // number, and the byte 255 has to come back as 255 and not as
                                  // -1.
                                  s.writeInt(42);
                                  s.writeString("hero");
                                  s.writeLong(int64_t(1) << 40);
                                  s.writeByte(255);
                                }),
                          Push(1001, [](net::CSerializeStream& s) { s.writeString("welcome"); })});
    } else {
      server.SendPackets(call.connection, {WireServer::ReplyError(call.messageId, "no such hero", 30001)});
    }
  });
  // Comes before connect, because a session keeps the setting that was in force when it was
  // created.
  Run(std::string("CLuaSessionManager.Instance():SetIsEncry(") + (GetParam() ? "true" : "false") + ")");
  Run("connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  EXPECT_EQ(Text("events[1]"), "1:1:0:");

  // `wrong` is set by the handlers that must not run, the error handler of the first call and the
  // reply handler of the second, and is checked once everything else has arrived.
  Run(R"(
    QRNLuaMessageHandler.registerHandler(1001, function(command) pushed = 'first ' .. command end)
    QRNLuaMessageHandler.registerHandler(1001, function(command)
      pushed = command .. ' ' .. CLuaQrnSerializestream.InstanceNo():readString()
    end)
    call(1, 7, function(s) s:writeInt(5); s:writeString('hi'); s:writeByte(300); s:writeLong64(-2.7) end,
         function()
           local s = CLuaQrnSerializestream.InstanceNo()
           reply = {s:readInt(), s:readString(), s:readLong64(), s:readByte()}
         end,
         function(code, text) wrong = text end)
    call(1, 8, nil, function() wrong = 'a reply' end, function(code, text) failed = code .. ' ' .. text end)
  )");
  ASSERT_TRUE(PumpUntil("reply and failed and pushed"));
  EXPECT_TRUE(Is("reply[1] == 42 and reply[2] == 'hero' and reply[3] == 2^40 and reply[4] == 255"));
  EXPECT_EQ(Text("failed"), "30001 no such hero");
  EXPECT_EQ(Text("pushed"), "1001 welcome");  // the second registration replaced the first
  EXPECT_TRUE(Is("wrong == nil"));
  // Outside a handler there is nothing to read: every read gives its default.
  EXPECT_TRUE(
      Is("CLuaQrnSerializestream.InstanceNo():readInt() == 0 and "
         "CLuaQrnSerializestream.InstanceNo():readString() == '' and "
         "CLuaQrnSerializestream.InstanceNo().readSerializeStream == nil"));

  // Numbers lie in the packet with the low byte first, so id 1 reads 01 00 00 00. The first byte
  // counts the flag bytes, eight bytes of head follow, and then come the values, with the string
  // "hi" as its length 02 and 68 69.
  const std::vector<test::WireCall> calls = server.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].messageId, 1);
  EXPECT_EQ(calls[1].messageId, 2);
  // no flag byte (no zero among the values); type, id 1, async, operation 7; then 5, "hi", the byte 300
  // as 44 and -2.7 as -2
  EXPECT_EQ(test::ToHex(calls[0].packet),
            "00 00 01 00 00 00 01 07 00 05 00 00 00 02 68 69 2C FE FF FF FF FF FF FF FF");
}

TEST_F(BridgeTest, ScriptHandlersAndTheirStreamValuesCoverEveryKind) {
  WireServer server;
  server.OnCall([&](const test::WireCall& call) {
    // echo the arguments back as the results: the same flag bits and data
    const size_t flags = call.packet[0];
    // Keeps the count and the flag bytes, then leaves out the eight bytes of the call's head. With
    // two flag bytes, bytes 0 to 2 are copied and the data goes on from byte 11. The flags still
    // fit, since the head takes no part in them.
    std::vector<uint8_t> results(call.packet.begin(), call.packet.begin() + std::ptrdiff_t(1 + flags));
    results.insert(results.end(), call.packet.begin() + std::ptrdiff_t(1 + flags + 8), call.packet.end());
    server.SendPackets(call.connection, {WireServer::Reply(call.messageId, 0, results)});
  });
  Run("connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  // Reads follow the writes one for one. readException answers two values, taken into locals first
  // because a call in the middle of a table constructor is cut down to one.
  Run(R"(
    call(1, 3, function(s)
      s:writeSize(300); s:writeByte(256); s:writeBool(true); s:writeShort(-2); s:writeInt(0)
      s:writeLong64(-9007199254740993); s:writeFloat(0.5); s:writeDouble(-1.25); s:writeString('é')
      s:writeDate(1700000000); s:writeException('bad', 30002); s:writeLong64(0/0)
    end, function()
      local s = CLuaQrnSerializestream.InstanceNo()
      local what, code
      got = {s:readSize(), s:readByte(), s:readBool(), s:readShort(), s:readInt(), s:readLong64(),
             s:readFloat(), s:readDouble(), s:readString(), s:readDate()}
      what, code = s:readException()
      got[#got + 1] = what
      got[#got + 1] = code
      got[#got + 1] = s:readLong64()
    end)
  )");
  ASSERT_TRUE(PumpUntil("got"));
  // Stops at the second entry because the third is a boolean, which table.concat refuses. The byte
  // written as 256 wraps round to 0.
  EXPECT_EQ(Text("table.concat(got, ' ', 1, 2)"), "300 0");
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the number had already become
  // ...992 in Lua before it was written.
  EXPECT_TRUE(Is("got[3] == true and got[4] == -2 and got[5] == 0 and got[6] == -9007199254740992"));
  EXPECT_TRUE(Is("got[7] == 0.5 and got[8] == -1.25 and got[9] == 'é' and got[10] == 1700000000"));
  // The last value was written as 0/0, and a NaN goes out as the integer 0.
  EXPECT_TRUE(Is("got[11] == 'bad' and got[12] == 30002 and got[13] == 0"));
}

TEST_F(BridgeTest, ASessionKeepsTheEncryptionItWasMadeWith) {
  WireServer plain(false), encrypted(true);
  // The lambda copies the pointer, not the loop variable, which is gone by the time a call
  // arrives; both servers live to the end of the test.
  for (WireServer* server : {&plain, &encrypted})
    server->OnCall([server](const test::WireCall& call) {
      server->SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 3)});
    });
  Run("connect(1, '" + plain.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  Run("CLuaSessionManager.Instance():SetIsEncry(true)");
  // the open session stays plain; a new one is encrypted
  Run("call(1, 1, nil, function() first = CLuaQrnSerializestream.InstanceNo():readInt() end)");
  ASSERT_TRUE(PumpUntil("first == 3"));
  // Without the abandon, connect would do nothing, as a session of type 1 is still stored.
  Run("CLuaSessionManager.Instance():abandon(1); connect(1, '" + encrypted.url() + "')");
  // Three events: the first connect, the close that abandon reports, and the second connect.
  ASSERT_TRUE(PumpUntil("#events == 3"));
  Run(R"(
    call(1, 1, nil, function()
      CLuaQrnSerializestream.Instance(true)  -- a new call begins: the reply can no longer be read
      second = CLuaQrnSerializestream.InstanceNo():readInt()
    end)
  )");
  // Holds although `second` is 0, because Lua takes 0 as true. The server answered 3, so the 0
  // shows that the reply was no longer there to read.
  ASSERT_TRUE(PumpUntil("second"));
  EXPECT_TRUE(Is("second == 0"));
  EXPECT_EQ(encrypted.Calls().size(), 1u);
}

TEST_F(BridgeTest, CallsThatNeverGetAReplyEndByTheirTimeOut) {
  net::CRMIConfig::instance().setTimeOut(150);
  WireServer server;  // answers nothing
  Run("connect(1, '" + server.url() + "')");
  // Made before the connection is up, the call is parked and leaves when the connection comes up,
  // if it is still waiting then; the time-out ends it either way.
  Run(R"(
    parked = not CLuaSessionManager.Instance():getSession(1).connected
    call(1, 5, nil, function() early = 'reply' end, function(code, text) early = code .. ' ' .. text end)
  )");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  Run("call(1, 6, nil, function() late = 'reply' end, function(code, text) late = code .. ' ' .. text end)");
  ASSERT_TRUE(PumpUntil("early and late"));
  EXPECT_EQ(Text("early"), "20003 CTimeOutException");
  EXPECT_EQ(Text("late"), "20003 CTimeOutException");
  // Whether the first call was parked depends on how fast the connection came up. A parked call
  // may time out before it is sent, so only one call is certain then; otherwise both are.
  ASSERT_TRUE(server.WaitForCalls(Is("parked") ? 1 : 2));
  PumpFor(50ms);
  const std::vector<test::WireCall> calls = server.Calls();
  ASSERT_TRUE(calls.size() == 2 || (calls.size() == 1 && Is("parked"))) << calls.size() << " calls";
  // With two calls the first must be operation 5, made earlier; with one it can only be 6, the
  // call made once the connection was up.
  EXPECT_EQ(calls.front().rmiIdentity, calls.size() == 2 ? 5 : 6);  // in the order they were made
  EXPECT_EQ(calls.back().rmiIdentity, 6);
  // The number differs from run to run, so the checks below count from here.
  const size_t sent = calls.size();

  // no session of that type: nothing written, nothing sent, no handler
  Run(R"(
    CLuaQrnSerializestream.Instance(true)
    CLuaQrnOutgoing.Instance():perpareInvoke(function() ran = true end, function() ran = true end, 2, 9)
    CLuaQrnOutgoing.Instance():invokeAsyncInAMIF()
  )");
  EXPECT_EQ(CLuaQrnSerializestream::Instance().Length(), 0);
  // Twice the time-out of 150, so a call that had been registered after all would have ended by
  // now and set `ran`.
  PumpFor(300ms);
  EXPECT_TRUE(Is("ran == nil"));
  EXPECT_EQ(server.Calls().size(), sent);

  // neither handler: one way, message id 0
  Run("call(1, 11, function(s) s:writeInt(1) end)");
  PumpFor(20ms);
  ASSERT_TRUE(server.WaitForCalls(sent + 1));
  EXPECT_EQ(server.Calls().back().messageId, 0);
  EXPECT_EQ(server.Calls().back().rmiIdentity, 11);
}

TEST_F(BridgeTest, ConnectionEventsReachTheScriptAsConnectCloseAndConnectError) {
  // Nothing listens on the port, so the attempt fails. The event text reads type, event, code and
  // address; the tests see event 1 on connect, 2 on close and 3 when connecting fails.
  Run("connect(2, '127.0.0.1:" + std::to_string(test::UnusedPort()) + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  EXPECT_THAT(Text("events[1]"), ::testing::MatchesRegex("2:3:0:127\\.0\\.0\\.1:[0-9]+"));
  // stored still: the same type again does nothing, even with another address
  Run("connect(2, '127.0.0.1:1')");
  PumpFor(30ms);
  EXPECT_TRUE(Is("#events == 1"));

  // an address that cannot even be tried: stored all the same, and the next pump says so
  Run("connect(3, 'no port here')");
  // Still one event: createSession does not call the handler from inside itself, even when the
  // address is hopeless.
  EXPECT_TRUE(Is("#events == 1"));
  CLuaSessionManager::Instance().handleData(3);
  EXPECT_EQ(Text("events[2]"), "3:3:0:no port here");

  WireServer server;
  Run("events = {}; connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  // Connections are numbered from 0 in the order they came; the one made after the abandon below
  // is therefore number 1.
  server.Close(0);
  ASSERT_TRUE(PumpUntil("#events == 2"));
  EXPECT_EQ(Text("events[2]"), "1:2:0:");
  // a closed session fails every call at once
  Run("call(1, 4, nil, nil, function(code, text) closed = code .. ' ' .. text end)");
  // No pump comes between the call and this check, so the error handler must have run inside the
  // call itself.
  EXPECT_EQ(Text("closed"), "20004 CConnectionNotConnectException");

  // abandon and create again: connected anew, and abandoning that tells the handler before it returns
  Run("CLuaSessionManager.Instance():abandon(1); events = {}; connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  // The count is taken in the same chunk, before any pump, so the close event can only have come
  // from within abandon.
  Run("CLuaSessionManager.Instance():abandon(1); afterAbandon = #events");
  EXPECT_TRUE(Is("afterAbandon == 2 and events[2] == '1:2:0:'"));
  EXPECT_TRUE(Is("CLuaSessionManager.Instance():getSession(1) == nil"));
  EXPECT_TRUE(server.WaitFor([&] { return server.PeerClosed(1); }));
}

TEST_P(BridgeWire, AHandlerMayAbandonItsOwnSessionWhileItsFrameIsParsed) {
  WireServer server(GetParam());
  server.OnCall([&](const test::WireCall& call) {
    // Operation 2 gets no answer although the script calls it first, which leaves one call waiting
    // when the session is abandoned.
    if (call.rmiIdentity != 1) return;  // the second call stays waiting
    // the reply and a push in one frame: the handler abandons the session between them
    server.SendPackets(call.connection, {Reply(call.messageId,
                                               [](net::CSerializeStream& s) {
                                                 s.writeInt(7);
                                                 s.writeString("still readable");
                                               }),
                                         Push(5, [](net::CSerializeStream& s) { s.writeInt(1); })});
  });
  Run(std::string("CLuaSessionManager.Instance():SetIsEncry(") + (GetParam() ? "true" : "false") + ")");
  Run("connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  // The handler reads one value, abandons the session and then reads the next, so the reply's data
  // must outlive the session it came from. `closedInside` is 2, one connect and one close, because
  // abandon reports before it returns.
  Run(R"(
    QRNLuaMessageHandler.registerHandler(5, function() pushes = (pushes or 0) + 1 end)
    call(1, 2, nil, function() waiting = 'reply' end, function() waiting = 'error' end)
    call(1, 1, nil, function()
      local s = CLuaQrnSerializestream.InstanceNo()
      local first = s:readInt()
      CLuaSessionManager.Instance():abandon(1)
      closedInside = #events
      read = first .. ' ' .. s:readString()
    end)
  )");
  ASSERT_TRUE(PumpUntil("read"));
  EXPECT_EQ(Text("read"), "7 still readable");
  EXPECT_TRUE(Is("closedInside == 2 and events[2] == '1:2:0:'"));
  PumpFor(50ms);
  EXPECT_TRUE(Is("waiting == nil"));  // a call waiting on an abandoned session never ends
  EXPECT_TRUE(Is("CLuaSessionManager.Instance():getSession(1) == nil"));
}

TEST_F(BridgeTest, AFailingResponseHandlerIsLoggedWithItsTracebackAndThePumpGoesOn) {
  WireServer server;
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 1)});
  });
  Run("connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  Logged logged;
  machine->Run(R"(
    local function broken() error('the reply was not expected') end
    call(1, 1, nil, function() broken() end)
    call(1, 2, nil, function() second = CLuaQrnSerializestream.InstanceNo():readInt() end)
  )",
               "@Login.lua");
  // The second call is answered only if the pump survived the error raised in the first call's
  // handler.
  ASSERT_TRUE(PumpUntil("second"));
  EXPECT_TRUE(Is("second == 1"));
  EXPECT_THAT(logged.lines,
              ::testing::Contains(AllOf(HasSubstr("[LogError]QRNLuaRmiFunction __response exception: "),
                                        HasSubstr("Login.lua:2: the reply was not expected"),
                                        HasSubstr("traceback"))));
}

TEST_F(BridgeTest, HandlersOfAReplacedMachineAreNeverCalled) {
  WireServer server;
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 1),
                                         Push(9, [](net::CSerializeStream& s) { s.writeInt(2); })});
  });
  Run("connect(1, '" + server.url() + "')");
  ASSERT_TRUE(PumpUntil("#events == 1"));
  // Whether the reply arrives before, during or after the change of machine is a matter of timing,
  // so many rounds give the different orders a chance to occur.
  for (int restart = 0; restart < 20; ++restart) {
    Run(R"(
      QRNLuaMessageHandler.registerHandler(9, function() error('an old machine was called') end)
      call(1, 1, nil, function() error('an old machine was called') end)
    )");
    // the machine goes while its call waits and its handler stays registered; the session stays
    machine = std::make_unique<Machine>();
    // A new machine starts without the prelude, and the next round needs its `call`.
    machine->Run(kPrelude, "prelude");
    Logged logged;
    PumpFor(20ms);
    EXPECT_THAT(logged.lines, ::testing::Not(::testing::Contains(HasSubstr("old machine"))));
  }
  // One call per round reached the server, so the silence of the old handlers is not for want of
  // anything sent.
  ASSERT_TRUE(server.WaitForCalls(20));
  Run("QRNLuaMessageHandler.registerHandler(9, function() pushed = "
      "CLuaQrnSerializestream.InstanceNo():readInt() end)");
  Run("call(1, 1, nil, function() replied = true end)");
  // The session was opened from the first machine and still serves the last one: both the reply
  // and the push reach the handlers registered now.
  ASSERT_TRUE(PumpUntil("replied and pushed == 2"));
}

}  // namespace
}  // namespace ormo::script
