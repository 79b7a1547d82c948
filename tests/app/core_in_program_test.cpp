// The application core's script-facing services as the game's scripts use them in a running client: the log
// upload with its form and its callback, the usage logs, the device facts and the in-game console.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "core/logging/log_util.h"
#include "engine/device/application.h"
#include "engine/device/window.h"
#include "tests/core/upload_server.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;

// Gives up after 200 frames and answers false, which the tests assert on.
bool Booted(TestClient& client) {
  return client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200);
}

// Steps until `condition` holds in the scripts, waiting a little each frame for the machine's own threads.
bool Until(TestClient& client, const std::string& condition) {
  // The condition becomes the argument of a Lua assert, and empty error text means it held; a
  // global that is still nil counts as not yet. At 1 ms or more a check, 5000 frames give other
  // threads about 5 seconds at least.
  return client.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return client.Lua("assert(" + condition + ")").empty();
      },
      5000);
}

TEST(CoreInProgram, ScriptsUploadTheNewestLogWithTheirFieldsAndHearTheAnswer) {
  // Declared before the client and so destroyed after it: the server is there for as long as the
  // client runs.
  core::UploadServer server(200, "stored");
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // Stored as a global, because the later scripts run as separate chunks and read it from there.
  ASSERT_EQ(client.Lua("url = '" + server.Url() + "'"), "");
  // The callback keeps all three arguments, so the check below can tell a plain answer from an
  // error or a note.
  ASSERT_EQ(client.Lua(R"(
    SendPlayerLogManager.Instance:SendLog("player", 1, url, {role = "7"}, function(response, err, note)
      answer = {response = response, err = err, note = note}
    end)
  )"),
            "");
  ASSERT_TRUE(Until(client, "answer"));
  EXPECT_EQ(client.Lua("assert(answer.response == 'stored' and answer.err == nil and answer.note == nil)"),
            "");
  ASSERT_TRUE(server.WaitFor(1));
  const auto parts = server.requests().front().Parts();
  // Stops on another count, since the lines below index both parts: the script's own field first,
  // then the log file.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first, "role");
  EXPECT_EQ(parts[0].second.content, "7");
  EXPECT_EQ(parts[1].first, "upload_file");
  EXPECT_THAT(parts[1].second.fileName, testing::StartsWith("player_"));

  // With 0 as the second argument the callback runs inside SendLog, so the assert can follow
  // without a frame. The note is the text null, not nil.
  EXPECT_EQ(client.Lua(R"(
    SendPlayerLogManager.Instance:SendLog("player", 0, url, {}, function(response, err, note) empty = note end)
    assert(empty == "null")
  )"),
            "")
      << "nothing to send is a note, at once";

  // 201 is a success code in HTTP too, yet the scripts get it as an error, with no response.
  core::UploadServer refusing(201, "created");
  ASSERT_EQ(client.Lua("url = '" + refusing.Url() + "'"), "");
  ASSERT_EQ(client.Lua("SendPlayerLogManager.Instance:SendLog('player', 1, url, {}, "
                       "function(response, err) failed = {response = response, err = err} end)"),
            "");
  ASSERT_TRUE(Until(client, "failed"));
  EXPECT_EQ(
      client.Lua(
          "assert(failed.response == nil and failed.err == 'httpPost error with code 201', failed.err)"),
      "");
  EXPECT_EQ(client.Finish(), 0);
}

TEST(CoreInProgram, ScriptsMarkUsageReadTheDeviceAndShowTheConsole) {
  TestClient client(
      FileTree{{"lua/Main.lua", "print('main')"},
               {"config/game.json", R"({"resType": 2, "luaType": 1, "appVersion": "1.0", "showLog": 1})"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // The flag starts off with this configuration, so the script turns it on before it logs. LogAB
  // gets one path twice, to show that a repeat adds no line.
  EXPECT_EQ(client.Lua(R"(
    assert(LogUtil.markFlag == false, "off as the configuration says")
    LogUtil.markFlag = true
    LogUtil.SetRoleLv(5)
    LogUtil.LogAB("ui/a.ab")
    LogUtil.LogAB("ui/a.ab")
    LogUtil.MissAB("ui/gone.ab")
    LogUtil.File("note.txt", {"a", "b"})
    assert(LogUtil.RoleLevel == 5)
  )"),
            "");
  std::string bundles, missing, note;
  for (const auto& entry : fs::directory_iterator(core::LogUtil::LogPath())) {
    const std::string name = entry.path().filename().string();
    // Tested first, because a name that starts with ABLog-Miss- also starts with ABLog- and would
    // land in the other text.
    if (name.starts_with("ABLog-Miss-")) {
      missing = test::ReadFile(entry.path());
    } else if (name.starts_with("ABLog-")) {
      bundles = test::ReadFile(entry.path());
    } else if (name == "note.txt") {
      note = test::ReadFile(entry.path());
    }
  }
  EXPECT_EQ(bundles, "#5\nui/a.ab\n") << "a path once, after the level it was first used at";
  EXPECT_EQ(missing, "#5\nui/gone.ab\n");
  // The table's items are joined without a separator: a and b give ab.
  EXPECT_EQ(note, "ab");

  EXPECT_EQ(client.Lua(R"(
    assert(DeviceInfo.GetOS() == "android" and DeviceInfo.GetOSCode() == 2 and DeviceInfo.GetIDFA() == "")
    assert(type(DeviceInfo.GetIMEI()) == "table" and type(DeviceInfo.GetBetteryLevel()) == "number")
    assert(DeviceInfo.IsArm64Device() == true and DeviceInfo.IsEditor() == false)
  )"),
            "");

  // Errors show in red and plain logs in white. The last argument of find turns Lua patterns off,
  // so the text is matched as it stands.
  EXPECT_EQ(client.Lua(R"(
    assert(DebugConsole.ms_kSig == nil)
    DebugConsole.Initialize()
    local console = DebugConsole.ms_kSig
    Logger.LogError("boom", false)
    Logger.Log("calm")
    assert(console.text:find("<color=#FF0000>boom</color>", 1, true), console.text)
    assert(console.text:find("<color=#FFFFFF>calm</color>", 1, true), console.text)
    console:TextOutSingle("one line")
    console:OnSwitch()
    console:OnSwitch()
    assert(console.showState == 2)
  )"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

// Window events reach the scripts' input listeners: a watched key once per press, an unwatched one never, the
// pointer's press and release, and the held callback while anything is down.
TEST(CoreInProgram, ScriptsHearWatchedKeysThePointerAndWhatIsHeld) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // Space is registered twice, yet one press must give one entry in heard.
  ASSERT_EQ(client.Lua(R"(
    heard, pointer, held = {}, {}, 0
    local input = InputManager.Instance
    input:ListenKey(Engine.Input.KeyCode.Space)
    input:ListenKey(Engine.Input.KeyCode.Space)
    input:AddListener(function(key, state) heard[#heard + 1] = key .. ":" .. state end)
    input:AddMouseListener(function(state) pointer[#pointer + 1] = state end)
    input:AddAnyHandle(function() held = held + 1 end)
  )"),
            "");
  const auto Send = [](engine::WindowEvent event) { engine::Application::HandleWindowEvent(event); };
  engine::WindowEvent key{engine::WindowEvent::Kind::Key};
  // Each key is down for one frame and up for the next. Only space is watched, so the other key
  // must leave no entry.
  for (const char* name : {"space", "a"}) {
    key.key = name;
    key.down = true;
    Send(key);
    client.Step();
    key.down = false;
    Send(key);
    client.Step();
  }
  engine::WindowEvent touch{engine::WindowEvent::Kind::Touch};
  touch.position = {100, 100};
  // Press and release both arrive before the next frame, and the listener must still hear the two,
  // 0 and then 2.
  Send(touch);
  touch.phase = engine::TouchPhase::Ended;
  Send(touch);
  client.Step();
  client.Step();
  // The release of space is not reported, so heard holds just the entry with state 0. The
  // comparison is with error text and not with the script's return value, which is why a chunk
  // that returns a number still passes.
  EXPECT_EQ(client.Lua(R"(
    assert(#heard == 1 and heard[1] == Engine.Input.KeyCode.Space .. ":0", table.concat(heard, " "))
    assert(pointer[1] == 0 and pointer[2] == 2 and #pointer == 2, table.concat(pointer, " "))
    assert(held >= 2, held)
    InputManager.Instance:Restart()
    local before = held
    return before
  )"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
