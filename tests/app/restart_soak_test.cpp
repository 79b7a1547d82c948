// Many restarts of a booted client whose scripts keep a session, calls, pushed-message handlers and timers
// going: nothing of an old machine is ever called, and memory, threads and descriptors stay level.
#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "app/boot/ormo_app.h"
#include "script/host/lua_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/process_figures.h"
#include "tests/support/sanitizers.h"
#include "tests/support/test_client.h"
#include "tests/support/wire_server.h"

namespace ormo::app {
namespace {

using test::FileTree;
using test::TestClient;
using test::WireServer;

// Each start: the session (kept by the engine across restarts once made), a call whose reply comes after the
// restart has begun, a handler for pushes, a timer, and a line in "runs.txt".
constexpr const char* kMain = R"(
  local data = Engine.Application.persistentDataPath
  local server = io.open(data .. "/server.txt")
  local url = server:read("*l")
  server:close()
  local function call()
    CLuaQrnSerializestream.Instance(true)
    CLuaQrnOutgoing.Instance():perpareInvoke(function() replied = true end, function() failed = true end, 1, 7)
    CLuaQrnSerializestream.InstanceNo():writeString(string.rep("x", 200))
    CLuaQrnOutgoing.Instance():invokeAsyncInAMIF()
    CLuaQrnOutgoing.Instance():clear()
  end
  local sessions = CLuaSessionManager.Instance()
  local session = sessions:getSession(1)
  if session and session.connected then
    call()
  else
    sessions:createSession(1, url, function(_, event) if event == 1 then call() end end)
  end
  QRNLuaMessageHandler.registerHandler(9, function() pushes = (pushes or 0) + 1 end)
  TimerManager.AddTimer(0.1, 0.1, 0, function() ticks = (ticks or 0) + 1 end)
  garbage = {}
  for i = 1, 2000 do garbage[i] = {i, tostring(i)} end
  local file = io.open(data .. "/runs.txt", "a")
  file:write("run\n")
  file:close()
)";

// Frames run without waiting under the fixed step; the network does not.
bool Answered(TestClient& client, const char* condition) {
  return client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return client.Lua(std::string("assert(") + condition + ")").empty();
      },
      3000);
}

int Runs(const TestClient& client) {
  const std::string text = test::ReadFile(client.data() / "runs.txt");
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RestartSoak, TwoHundredRestartsWithCallsHandlersAndTimersLeaveNothingBehind) {
  WireServer server;
  // every call is answered twice over: its reply, then a push
  server.OnCall([&](const test::WireCall& call) {
    server.SendPackets(call.connection, {WireServer::ReplyInt(call.messageId, 1), {0, 4, 9, 0, 0}});
  });
  TestClient client(FileTree{{"lua/Main.lua", kMain}}, FileTree{{"server.txt", server.url() + "\n"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  ASSERT_TRUE(Answered(client, "replied and pushes and ticks"));

  size_t descriptors = 0, threads = 0;
  long resident = 0;
  float scriptMemory = 0;
  constexpr int kRestarts = 200, kWarm = 20;
  for (int restart = 1; restart <= kRestarts; ++restart) {
    ASSERT_EQ(client.Lua("OrmoApp.Instance:ReStartScript(false)"), "");
    ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == restart + 1; }, 60)) << "restart " << restart;
    if (restart == kWarm) {
      descriptors = test::OpenDescriptors();
      threads = test::ThreadCount();
      resident = test::ResidentKiB();
      scriptMemory = script::LuaManager::Instance().GetMemory();
    }
  }
  // the session made by the first machine carries on: the last machine's call is answered
  ASSERT_TRUE(Answered(client, "replied and pushes"));
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_GE(server.Calls().size(), size_t(kRestarts));

  EXPECT_EQ(test::OpenDescriptors(), descriptors);
  EXPECT_EQ(test::ThreadCount(), threads);
  if (!test::kAddressSanitizer) {
    EXPECT_LT(test::ResidentKiB() - resident, 16 * 1024)
        << "KiB of resident memory gained over the later restarts";
  }
  EXPECT_LT(script::LuaManager::Instance().GetMemory(), scriptMemory * 2 + 1);
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
