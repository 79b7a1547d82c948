// Every way a script can fail in a running client ends as an error record in the log file, with the words of
// the code that caught it, the script's file and line and its traceback, whether the configuration shows the
// log or not. A game whose scripts do not start says so on standard error and exits with status 1.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "app/boot/game_init.h"
#include "engine/scene/scene_object.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Each function fails on its own line, which the records must name.
constexpr const char* kFailures = R"(local F = {}
function F.timer() error('the timer failed') end
function F.remove() error('the removal failed') end
function F.tick() TimerManager.AddTick(nil) error('the tick failed') end
function F.click() error('the click failed') end
function F.routine() error('the routine failed') end
function F.coroutine()
  local inner = coroutine.wrap(function() error('the coroutine failed') end)
  inner()
end
function F.syntax() require('Logic.Broken') end
function F.logged() Logger.LogError('the script logged this') end
function F.sdk(text) error('the sdk answer failed') end
return F
)";

constexpr const char* kMain = R"(
F = require('Logic.Failures')
started = true
)";

struct Source {
  const char* name;
  const char* trigger;  // Lua that makes it fail in this frame or the next
  const char* text;     // the record's first words
  const char* place;    // file and line the record names
};

const Source kSources[] = {
    {"timer", "TimerManager.AddTimer(0, 0, 1, F.timer, nil)",
     "[TimerManager] NewUpdate:", "Failures.lua:2: the timer failed"},
    {"timer removal", "TimerManager.AddTimer(0, 0, 1, nil, F.remove)",
     "[TimerManager] NewUpdate onRemove:", "Failures.lua:3: the removal failed"},
    {"tick", "TimerManager.AddTick(F.tick)", "[TimerManager] tick func:", "Failures.lua:4: the tick failed"},
    {"click action",
     "local button = Engine.SceneObject('Failing button') button:AddComponent(Engine.Button)"
     " local effect = button:AddComponent(ButtonClickEffect) effect:AddClickListener(F.click) "
     "effect:Invoke()",
     "ButtonClickEffect Invoke:", "Failures.lua:5: the click failed"},
    {"routine", "Engine.SceneObject('Runner'):AddComponent(CoroutineRunner):YieldAndCallback(nil, F.routine)",
     "a script callback:", "Failures.lua:6: the routine failed"},
    {"coroutine", "TimerManager.AddTimer(0, 0, 1, F.coroutine, nil)",
     "[TimerManager] NewUpdate:", "Failures.lua:8: the coroutine failed"},
    {"SDK answer",
     "GameSdkManager.Instance:LoinSdk('info', F.sdk)"
     " Engine.SceneObject.Find('App'):SendMessage('LoginSdkCallBack', 'token')",
     "a script callback:", "Failures.lua:13: the sdk answer failed"},
    {"module with a syntax error", "TimerManager.AddTimer(0, 0, 1, F.syntax, nil)",
     "[TimerManager] NewUpdate:", "Logic/Broken.lua:2:"},
};

GameInit* StartUp() {
  engine::SceneObject* app = engine::SceneObject::Find("App");
  return app ? app->GetComponent<GameInit>() : nullptr;
}
bool RepairOffered() { return StartUp() && StartUp()->fixButtonShown(); }
bool SplashGone() { return StartUp() && StartUp()->splashDestroyed(); }

struct Record {
  std::string tag;
  std::string text;  // with the line breaks of a message of several lines
};

// The log file's records. Each is "[TAG：HH:mm:ss]message\r\n"; a message's own line breaks are "\n".
std::vector<Record> ReadLog(const fs::path& data) {
  std::vector<Record> records;
  const fs::path folder = data / "logs";
  if (!fs::exists(folder)) return records;
  static const std::regex kHead(R"(\[(INFO|WARN|ERROR|SYS|COLOR)：\d\d:\d\d:\d\d\])");
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(all.empty() || all.ends_with("\r\n"));
    for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string record = all.substr(at, end - at);
      std::smatch head;
      EXPECT_TRUE(std::regex_search(record, head, kHead, std::regex_constants::match_continuous)) << record;
      if (!head.empty()) records.push_back({head[1], record.substr(head.length())});
    }
  }
  return records;
}

std::vector<std::string> Errors(const std::vector<Record>& records) {
  std::vector<std::string> texts;
  for (const Record& record : records)
    if (record.tag == "ERROR") texts.push_back(record.text);
  return texts;
}

// The scripts are loose files in the data folder's development tree, which the packer, refusing scripts that
// do not compile, would not take.
FileTree Package(int showLog) {
  return FileTree{{"config/game.json", R"({"resType": 2, "luaType": 1, "debugLua": 1, "appVersion": "1.0", )"
                                       R"("frameRate": 30, "showLog": )" +
                                           std::to_string(showLog) + "}"}};
}

FileTree Scripts(FileTree lua) {
  FileTree data{{"LuaScript/Base/Base.lua", "\n"}};
  for (auto& [path, text] : lua) data.emplace("LuaScript/" + path, std::move(text));
  return data;
}

FileTree Game(const char* main = kMain) {
  return Scripts({{"Main.lua", main},
                  {"Logic/Failures.lua", kFailures},
                  {"Logic/Broken.lua", "local fine = 1\nlocal broken = = 2\n"}});
}

TEST(ScriptFailuresInProgram, EachSourceIsAnErrorRecordWithItsTextPlaceAndTraceback) {
  for (const int showLog : {0, 1}) {
    SCOPED_TRACE("showLog " + std::to_string(showLog));
    TestClient client(Package(showLog), Game());
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(started)").empty(); }, 400));
    for (const Source& source : kSources) ASSERT_EQ(client.Lua(source.trigger), "") << source.name;
    client.Step(5);
    ASSERT_EQ(client.Lua("F.logged()"), "");
    EXPECT_EQ(client.Finish(), 0);

    const std::vector<Record> records = ReadLog(client.data());
    const std::vector<std::string> errors = Errors(records);
    for (const Source& source : kSources)
      EXPECT_THAT(errors, Contains(AllOf(StartsWith(source.text), HasSubstr(source.place),
                                         HasSubstr("stack traceback:"))))
          << source.name;

    // A script's own error record with its stack: the stack record begins with the script's traceback.
    const auto logged = std::find_if(records.begin(), records.end(),
                                     [](const Record& r) { return r.text == "the script logged this"; });
    ASSERT_NE(logged, records.end());
    ASSERT_NE(logged + 1, records.end());
    EXPECT_EQ((logged + 1)->tag, "ERROR");
    EXPECT_THAT((logged + 1)->text, AllOf(StartsWith("stack traceback:"), HasSubstr("Failures.lua:12")));
  }
}

// Main missing, Main with a syntax error, a module it requires with one, and a runtime error in its first
// chunk: the run is loud on standard error whatever the log shows, the log file has the record, the repair
// button follows, and the run exits 1.
TEST(ScriptFailuresInProgram, AMainThatDoesNotStartIsLoudAndExitsOne) {
  struct Case {
    const char* name;
    FileTree lua;
    const char* place;
  };
  const Case cases[] = {
      {"no Main", {{"Other.lua", "return 1\n"}}, "module 'Main' not found"},
      {"syntax error in Main", {{"Main.lua", "local a = 1\nlocal b = = 2\n"}}, "Main.lua:2:"},
      {"syntax error in a module",
       {{"Main.lua", "require('Logic.Broken')\n"}, {"Logic/Broken.lua", "\n\nreturn = 1\n"}},
       "Logic/Broken.lua:3:"},
      {"runtime error", {{"Main.lua", "local t = nil\nprint(t.field)\n"}}, "Main.lua:2: attempt to index"},
  };
  for (const int showLog : {0, 1})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", showLog " + std::to_string(showLog));
      TestClient client(Package(showLog), Scripts(c.lua));
      testing::internal::CaptureStderr();
      ASSERT_TRUE(client.Start());
      const bool repair = client.StepUntil(RepairOffered, 600);
      const int status = client.Finish();
      const std::string stderr_text = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(repair);
      EXPECT_EQ(status, 1);
      EXPECT_THAT(stderr_text, HasSubstr(std::string("error: the game's scripts did not start: ")));
      EXPECT_THAT(stderr_text, HasSubstr(c.place));
      EXPECT_THAT(Errors(ReadLog(client.data())),
                  Contains(AllOf(HasSubstr(c.place), HasSubstr("stack traceback:"))));
    }
}

// A restart whose scripts fail to start shows the repair button as the first start does, and says why.
TEST(ScriptFailuresInProgram, ARestartWhoseScriptsFailOffersTheRepair) {
  constexpr const char* kMainThatFailsOnce = R"(
local marker = Engine.Application.persistentDataPath .. '/restarted'
local seen = io.open(marker, 'r')
if seen then seen:close() os.remove(marker) error('the scripts broke on restart') end
started = true
)";
  TestClient client(Package(0), Game(kMainThatFailsOnce));
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(started)").empty(); }, 400));
  ASSERT_TRUE(client.StepUntil(SplashGone, 100));
  ASSERT_EQ(client.Lua("io.open(Engine.Application.persistentDataPath .. '/restarted', 'w'):close()"
                       " OrmoApp.Instance:ReStartScript(false)"),
            "");
  EXPECT_TRUE(client.StepUntil(RepairOffered, 600));
  client.Finish();
  const std::vector<std::string> errors = Errors(ReadLog(client.data()));
  EXPECT_THAT(errors, Contains(AllOf(HasSubstr("Main.lua:4: the scripts broke on restart"),
                                     HasSubstr("stack traceback:"))));
  EXPECT_THAT(errors, Contains(HasSubstr("the scripts did not start again")));
}

// A package with one file spoiled: the failure is an error that names the file and what is wrong with it,
// never the file's bytes, and the run exits 1.
TEST(ScriptFailuresInProgram, DamagedContentSaysWhichFileAndWhatIsWrong) {
  using Spoil = void (*)(std::string&);
  struct Case {
    const char* name;
    std::vector<const char*> files;  // under the package's "assets/resources/android/"
    Spoil spoil;
    const char* error;
  };
  const Spoil cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
  const Spoil flip = [](std::string& bytes) { bytes.back() ^= 0x10; };  // in the last record
  const Spoil garbage = [](std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
  };
  const Case cases[] = {
      {"script archive cut", {"lua/kvscript.bytes", "lua/kvscript64.bytes"}, cut, "is not loaded: it is not"},
      {"script archive with a bit flipped in a script",
       {"lua/kvscript.bytes", "lua/kvscript64.bytes"},
       flip,
       "is damaged: 1 of its 1 scripts cannot be loaded"},
      {"configuration replaced by garbage", {"config/game.json"}, garbage, "bytes that are not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::PackageFolder package = TestClient::Pack(FileTree{{"lua/Main.lua", "started = true\n"}});
    std::string original;
    for (const char* file : c.files) {
      const fs::path path = package.path / "assets/resources/android" / file;
      std::ifstream in(path, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      in.close();
      original = bytes;
      c.spoil(bytes);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    TestClient client(package, {});
    ASSERT_TRUE(client.Start());
    client.Step(100);
    EXPECT_EQ(client.Finish(), 1);
    const std::vector<std::string> errors = Errors(ReadLog(client.data()));
    EXPECT_THAT(errors,
                Contains(AllOf(HasSubstr(fs::path(c.files.back()).filename().string()), HasSubstr(c.error))));
    for (const std::string& error : errors) EXPECT_THAT(error, Not(HasSubstr(original)));
  }
}

}  // namespace
}  // namespace ormo::app
