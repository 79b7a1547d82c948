// The client's start-up as the program runs it: a packed game booted in a temporary folder, its frames
// stepped one at a time.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "app/boot/game_init.h"
#include "app/boot/manager_table.h"
#include "app/boot/ormo_app.h"
#include "app/boot/splash.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "render/shader/shader_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Main appends a line to "runs.txt" in the data folder, so a test sees each start of the scripts.
constexpr const char* kCountingMain = R"(
  local file = io.open(Engine.Application.persistentDataPath .. "/runs.txt", "a")
  file:write("frame ", Engine.Time.frameCount, "\n")
  file:close()
)";

// Null until both the object and its component exist, so callers look it up afresh each frame.
GameInit* StartUp() {
  engine::SceneObject* app = engine::SceneObject::Find("App");
  return app ? app->GetComponent<GameInit>() : nullptr;
}

// Main writes one line per run, so the newlines count the runs. Callers ask before the first run
// too and count on 0 then.
int Runs(const TestClient& client) {
  const std::string text = test::ReadFile(client.data() / "runs.txt");
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Boot, StepsThroughTheStartUpWithItsProgressThenStartsTheScriptsAndDropsTheSplash) {
  TestClient client(FileTree{{"lua/Main.lua", kCountingMain}});
  ASSERT_TRUE(client.Start());
  std::vector<float> progress;
  // Frame numbers of the first sighting; -1 means not seen yet, which lets each be set only once.
  long barFull = -1, scriptsRan = -1, splashGone = -1;
  for (int frame = 0; frame < 80 && client.Step(); ++frame) {
    GameInit* startUp = StartUp();
    if (!startUp) continue;
    // Repeats are dropped: a value held for ten frames counts once, so the list shows the steps
    // and not how long they last.
    if (progress.empty() || progress.back() != startUp->progress()) progress.push_back(startUp->progress());
    if (auto* bar = engine::SceneObject::Find("App")->transform().Find("Splash/ProgressBar")) {
      EXPECT_EQ(bar->sceneObject().GetComponent<engine::UIImage>()->fillAmount(), startUp->progress());
    }
    if (barFull < 0 && startUp->progress() == 1.f) barFull = client.frames();
    if (scriptsRan < 0 && Runs(client) == 1) scriptsRan = client.frames();
    if (splashGone < 0 && startUp->splashDestroyed()) splashGone = client.frames();
  }
  // Six fixed values, ten steps from 0.5 to 0.95 and a final 1 make 17 values. The comparison
  // allows 1e-5, as the steps are computed in floats.
  std::vector<float> expected = {0, 0.1f, 0.3f, 0.35f, 0.4f, 0.45f};
  for (int step = 1; step <= 10; ++step) expected.push_back(0.45f + 0.05f * static_cast<float>(step));
  expected.push_back(1);
  // Stops here on a different length, as the loop below indexes both lists.
  ASSERT_EQ(progress.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-5) << "value " << i;
  // With the bar full in frame 30, Main would run in 31 and the splash be gone in 39.
  EXPECT_EQ(scriptsRan, barFull + 1) << "require 'Main' runs the frame after the bar is full";
  EXPECT_EQ(splashGone, scriptsRan + 8);
  EXPECT_FALSE(engine::SceneObject::Find("App")->transform().Find("Splash"));
  ASSERT_NE(OrmoApp::Instance(), nullptr);
  EXPECT_TRUE(OrmoApp::Instance()->m_isInit());
  // Still 1 after the remaining frames: Main is not started a second time.
  EXPECT_EQ(Runs(client), 1);
  EXPECT_EQ(client.Finish(), 0);
}

// The managers take their places in the fixed orders; those that later layers add fill the gaps.
TEST(Boot, ManagersKeepTheirFixedOrders) {
  const auto names = [](std::span<const ManagerRow* const> rows) {
    std::vector<std::string> out;
    for (const ManagerRow* row : rows) out.emplace_back(row->name);
    return out;
  };
  // Cuts the full order down to the names the table holds. For the rows LogManager, UIManager the
  // creation list shrinks to those two in that order, so rows the other way round fail the
  // comparison.
  const auto inOrder = [](const std::vector<std::string>& rows, std::vector<std::string> order) {
    std::erase_if(order, [&](const std::string& name) {
      return std::find(rows.begin(), rows.end(), name) == rows.end();
    });
    return order;
  };
  const std::vector<std::string> creation = {
      "LogManager",      "ShaderManager",        "ResourceManager", "HttpManager",
      "UIManager",       "TimerManager",         "NetManager",      "InputManager",
      "LuaManager",      "ObjectManager",        "AudioManager",    "ProfileManager",
      "DownloadManager", "AlphaAtlasMatManager", "TMGManager",      "SendPlayerLogManager"};
  // Differs from the creation list in its names too: ConfigManager and FileReflectorManager appear
  // only here, SendPlayerLogManager only there.
  const std::vector<std::string> update = {"ConfigManager",        "ResourceManager", "InputManager",
                                           "NetManager",           "TimerManager",    "UIManager",
                                           "AudioManager",         "LuaManager",      "ObjectManager",
                                           "HttpManager",          "DownloadManager", "ShaderManager",
                                           "LogManager",           "ProfileManager",  "AlphaAtlasMatManager",
                                           "FileReflectorManager", "TMGManager"};
  // No name stands in both this list and the next. TimerManager is in the next one and also in the
  // restart-first table checked at the end.
  const std::vector<std::string> clearing = {"ConfigManager",   "AudioManager",  "ObjectManager",
                                             "ResourceManager", "ShaderManager", "LogManager",
                                             "ProfileManager",  "NetManager"};
  const std::vector<std::string> always = {
      "HttpManager",  "InputManager",         "DownloadManager",      "UIManager",  "LuaManager",
      "TimerManager", "AlphaAtlasMatManager", "FileReflectorManager", "TMGManager", "GameSdkManager"};
  // The same 17 names as in the update list, in another order.
  const std::vector<std::string> destruction = {
      "ProfileManager",  "ConfigManager", "InputManager",         "NetManager",
      "TimerManager",    "UIManager",     "LuaManager",           "ObjectManager",
      "ResourceManager", "AudioManager",  "HttpManager",          "DownloadManager",
      "ShaderManager",   "LogManager",    "AlphaAtlasMatManager", "FileReflectorManager",
      "TMGManager"};
  for (const auto& [rows, order] : {std::pair{names(ManagerTable::Creation()), creation},
                                    std::pair{names(ManagerTable::Update()), update},
                                    std::pair{names(ManagerTable::RestartWhenClearing()), clearing},
                                    std::pair{names(ManagerTable::RestartAlways()), always},
                                    std::pair{names(ManagerTable::Destruction()), destruction}}) {
    EXPECT_THAT(rows, ElementsAreArray(inOrder(rows, order)));
    // A manager that the fixed list lacks never enters the shortened order, so the sizes differ,
    // say 5 rows against 4; the message names that cause.
    EXPECT_EQ(rows.size(), inOrder(rows, order).size()) << "a manager outside its list";
  }
  EXPECT_THAT(names(ManagerTable::RestartFirst()), ElementsAre("TimerManager"));
}

// Width over height decides: the design has 1.7787, so 1920 x 1080 (1.7778) and 1024 x 768
// (1.3333) match the width and give 0, while 2000 x 1000 (2.0) matches the height and gives 1.
TEST(Splash, MatchesTheWidthOnScreensNarrowerThanTheDesignElseTheHeight) {
  // The default design size, 1334 x 750, is a little wider than 16:9.
  EXPECT_EQ(Splash::MatchFor(1920, 1080), 0.f);
  // An equal ratio is not narrower, so it matches the height.
  EXPECT_EQ(Splash::MatchFor(1334, 750), 1.f);
  EXPECT_EQ(Splash::MatchFor(2000, 1000), 1.f);
  EXPECT_EQ(Splash::MatchFor(1024, 768), 0.f);
}

TEST(Boot, QuitsCleanlyAtAnyFrameFromTheFirstOn) {
  // Packed once and shared by the 45 clients, each of which is stepped one frame further than the
  // last.
  const test::PackageFolder package = TestClient::Pack(FileTree{{"lua/Main.lua", kCountingMain}});
  for (int frames = 1; frames <= 45; ++frames) {
    TestClient client(package, {});
    ASSERT_TRUE(client.Start());
    client.Step(frames);
    // Quitting before Main has run gives status 1, afterwards 0. Runs is read after Finish, so a
    // run up to the very end would count.
    const int status = client.Finish();
    EXPECT_EQ(status, Runs(client) > 0 ? 0 : 1) << "after " << frames << " frames";
  }
}

// A shader the game loads late: "allshader" is registered while the client starts and loads when the scripts
// ask the app for it.
constexpr const char* kLateShader = R"(#pragma name Test/Late
uniform mat4 ormo_ObjectToWorld;
uniform mat4 ormo_MatrixVP;
#ifdef VERTEX
void main() { gl_Position = ormo_MatrixVP * ormo_ObjectToWorld * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 o_color;
void main() { o_color = vec4(1.0); }
#endif
)";

// The scripts have the app load the late bundle and wait for it; once every shader is in, a completion comes
// at once. Outside bundle mode the completion comes at once too.
TEST(Boot, ScriptsLoadTheLateShadersThroughTheAppAndHearWhenTheyAreIn) {
  TestClient client(
      FileTree{{"lua/Main.lua", kCountingMain},
               {"pack.json", R"({"bundles": [{"assets": "Shader/**", "bundle": "allshader.ab"}]})"},
               {"assets/Shader/Late.shader", kLateShader}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  // Extra frames, so that a load already under way would have time to show.
  client.Step(5);
  EXPECT_EQ(render::ShaderManager::Instance().Find("Test/Late"), nullptr) << "registered, not loaded";

  // The completion must not come inside the call, as the load is still pending. It counts its
  // calls, so a repeated one would miss the values expected below.
  ASSERT_EQ(client.Lua(R"(
    OrmoApp.Instance:LoadShaderAssetsScript("allshader")
    OrmoApp.Instance:CheckShaderLoaded(function() heard = (heard or 0) + 1 end)
    assert(heard == nil)
  )"),
            "");
  ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(heard == 1)").empty(); }, 20));
  EXPECT_NE(render::ShaderManager::Instance().Find("Test/Late"), nullptr);
  // With everything loaded the completion comes inside the call: the assert in the same script
  // already sees 2.
  EXPECT_EQ(
      client.Lua("OrmoApp.Instance:CheckShaderLoaded(function() heard = heard + 1 end); assert(heard == 2)"),
      "");
  // The first client ends before the next one starts, since the scene and the app instance are
  // looked up process-wide.
  EXPECT_EQ(client.Finish(), 0);

  // Raw-file mode takes its scripts from the loose script folder.
  TestClient raw(FileTree{{"config/game.json", R"({"resType": 1, "luaType": 1, "appVersion": "1.0"})"}},
                 FileTree{{"LuaScript/Base/Base.lua", ""}, {"LuaScript/Main.lua", kCountingMain}});
  ASSERT_TRUE(raw.Start());
  ASSERT_TRUE(raw.StepUntil([&] { return Runs(raw) == 1; }, 80));
  // No frame is stepped between the request and the assert, so the completion has to come at once.
  EXPECT_EQ(raw.Lua("OrmoApp.Instance:CheckShaderLoaded(function() heard = true end); assert(heard)"), "");
}

// The packaged Main raises an error if it runs at all. The loose one also sets looseMain after
// writing its line, which the last check reads to show that it ran to its end.
TEST(Boot, LooseScriptsInTheDataFolderRunInsteadOfThePackagedOnes) {
  TestClient client(FileTree{{"lua/Main.lua", "error('the packaged Main must not run')"}},
                    FileTree{{"LuaScript/Base/Base.lua", ""},
                             {"LuaScript/Main.lua", std::string(kCountingMain) + "\nlooseMain = true"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  EXPECT_EQ(client.Lua("assert(looseMain)"), "");
}

}  // namespace
}  // namespace ormo::app
