// Voice messages in a running client on the desktop's voice service, driven by a fixed step that never
// sleeps: a recording lasts as long as the frames that were played, goes up and comes back with its text.
#include <gmock/gmock.h>

#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

using test::FileTree;
using test::TestClient;

constexpr const char* kConfig =
    R"({"resType": 2, "voiceAppId": "1400000001", "voiceAppKey": "S4mpleV0iceK3y16"})";

TEST(VoiceInProgram, ARecordingUnderAFixedStepLastsItsFramesAndBecomesAMessage) {
  TestClient client(FileTree{{"config/game.json", kConfig}, {"lua/Main.lua", "print('ready')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(TMGManager.Instance)").empty(); }, 200));
  ASSERT_EQ(client.Lua(R"(
    voice = TMGManager.Instance
    voice:SetInitInfo("player")
    voice:StartRecord(function(ok) started = ok end)
    startedAt = Engine.Time.realTimeSinceLaunch
  )"),
            "");
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(started)").empty(); }, 20));
  client.Step(100);  // two seconds of frames
  ASSERT_EQ(client.Lua(R"(
    local took = Engine.Time.realTimeSinceLaunch - startedAt
    assert(took >= 1.9, took)
    voice:StopRecord(function(id, text, seconds) message = {id, text, seconds} end, false)
  )"),
            "");
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(message)").empty(); }, 60));
  EXPECT_EQ(client.Lua(R"(
    assert(message[1] ~= "", "an id from the service")
    assert(message[3] >= 1, "as long as it was recorded: " .. message[3])
  )"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
