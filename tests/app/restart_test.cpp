// Restarts of the game's scripts, the repair, and the application's events, in a booted client.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "app/boot/game_init.h"
#include "app/boot/ormo_app.h"
#include "core/timing/timer_manager.h"
#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/sound_system.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/device/window.h"
#include "engine/render/image.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/ui_image.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"
#include "resources/paths/path_util.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;
using ::testing::ElementsAre;

constexpr const char* kLoggingConfig =
    R"({"resType": 2, "luaType": 1, "appVersion": "1.0", "frameRate": 30, "showLog": 1})";

// Each start of the scripts appends a line to "runs.txt"; while the file "broken" is in the data folder the
// scripts fail once and remove it.
constexpr const char* kMain = R"(
  local data = Engine.Application.persistentDataPath
  local broken = io.open(data .. "/broken")
  if broken then
    broken:close()
    os.remove(data .. "/broken")
    error("the scripts are broken")
  end
  local file = io.open(data .. "/runs.txt", "a")
  file:write("frame ", Engine.Time.frameCount, "\n")
  file:close()
)";

// Clicks the repair button as a press and release over it would.
void PressFix() {
  engine::Transform* button = engine::SceneObject::Find("App")->transform().Find("Splash/BtnFix");
  ASSERT_NE(button, nullptr);
  button->sceneObject().GetComponent<engine::Button>()->Press();
}

// Clicks the repair button with the mouse, as the window reports a real click: a press in one frame and a
// release in the next, at the button's place on the screen, through the application's window events.
void ClickFix(TestClient& client) {
  engine::Transform* button = engine::SceneObject::Find("App")->transform().Find("Splash/BtnFix");
  ASSERT_NE(button, nullptr);
  const Vector2 at(button->position());  // an overlay canvas lies in screen pixels
  for (const engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
    engine::WindowEvent click{engine::WindowEvent::Kind::Touch};
    click.finger = 0;
    click.phase = phase;
    click.position = at;
    engine::Application::HandleWindowEvent(click);
    client.Step();
  }
}

int Runs(const TestClient& client) {
  const std::string text = test::ReadFile(client.data() / "runs.txt");
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

GameInit* StartUp() {
  engine::SceneObject* app = engine::SceneObject::Find("App");
  return app ? app->GetComponent<GameInit>() : nullptr;
}

// Collects the engine's log lines that contain `part`.
class LogCount {
 public:
  explicit LogCount(std::string part) : part_(std::move(part)) {
    listener_ = engine::Log::AddListener([this](const engine::LogRecord& record) {
      if (record.text.find(part_) != std::string::npos) ++count_;
    });
  }
  ~LogCount() { engine::Log::RemoveListener(listener_); }
  int count() const { return count_; }

 private:
  std::string part_;
  int listener_ = 0;
  int count_ = 0;
};

class RestartTest : public ::testing::TestWithParam<bool> {};

TEST_P(RestartTest, ReplacesTheScriptsAndRestartsTheResourcesOnlyWhenClearing) {
  const bool clear = GetParam();
  TestClient client(FileTree{{"config/game.json", kLoggingConfig}, {"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  ASSERT_EQ(client.Lua("before = true"), "");

  LogCount manifestLoads("StartLoadManifest path is");
  int ticks = 0;
  core::TimerManager::AddTick([&](float) { ++ticks; });
  client.Step();
  ASSERT_EQ(ticks, 1);
  ASSERT_EQ(
      client.Lua(clear ? "OrmoApp.Instance:ReStartScript(true)" : "OrmoApp.Instance:ReStartScript(false)"),
      "");
  OrmoApp* app = OrmoApp::Instance();
  EXPECT_TRUE(app->isRestarting());
  EXPECT_TRUE(client.StepUntil([&] { return !app->isRestarting(); }, 40));
  EXPECT_EQ(ticks, 1) << "no manager is driven while the restart is under way, and it drops the ticks";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loading");

  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 2; }, 40));
  EXPECT_EQ(client.Lua("assert(before == nil, 'a new machine')"), "");
  EXPECT_EQ(manifestLoads.count(), clear ? 1 : 0);
  client.Step(3);
  EXPECT_FALSE(app->isClearing());
  EXPECT_EQ(client.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutClearing, RestartTest, ::testing::Bool());

// The boot object carries the UI camera and the UI root that the app driver and the reduced-resolution
// renderer find by their paths; a restart takes the game's own UI roots down and leaves these two.
TEST(Restart, TheBootObjectsUiCameraAndRootOutliveARestartThatRemovesTheGamesRoots) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  ASSERT_EQ(client.Lua(R"(
    local eye = Engine.SceneObject.Find("App/UICamera")
    assert(eye and OrmoApp.Instance:UICamera() == eye:GetComponent(Engine.Camera), "the app's UI camera")
    local canvas = Engine.SceneObject.Find("App/UIRoot"):GetComponent(Engine.Canvas)
    assert(canvas.worldCamera == OrmoApp.Instance:UICamera(), "the UI root is seen by it")
    Engine.SceneObject("UIRoot")
    Engine.SceneObject("UICamera")
  )"),
            "");
  ASSERT_EQ(client.Lua("OrmoApp.Instance:ReStartScript(false)"), "");
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 2; }, 40));
  EXPECT_EQ(client.Lua(R"(
    assert(Engine.SceneObject.Find("App/UICamera") and Engine.SceneObject.Find("App/UIRoot"), "kept")
    assert(Engine.SceneObject.Find("/UIRoot") == nil and Engine.SceneObject.Find("/UICamera") == nil, "removed")
  )"),
            "");
}

// The end of a run lets go of the sound device, so that it closes (and a device that records finishes its
// file) before the process ends.
TEST(Exit, TheSoundDeviceIsLetGoAtTheEndOfARun) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  const auto device = std::make_shared<engine::SilentAudioDevice>();
  engine::AudioDevice::SetCurrent(device);
  engine::SoundSystem::Close();  // the sound system started at boot takes this device at its next start
  engine::SoundSystem::Start();
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  EXPECT_GE(device.use_count(), 3) << "the current device, and the sound system's";
  EXPECT_EQ(client.Finish(), 0);
  EXPECT_EQ(device.use_count(), 1) << "nobody but this test holds it";
}

TEST(Restart, AScriptCallingTheRestartItselfHasReturnedBeforeItsMachineGoes) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  EXPECT_EQ(
      client.Lua("Engine.SceneObject('Kept'); OrmoApp.Instance:Restart(); returned = true; assert(returned)"),
      "");
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 2; }, 20));
  EXPECT_EQ(client.Lua("assert(returned == nil)"), "");
  // The restart proper loads no scene, so what stands stays; the script restart loads "Loading" first.
  EXPECT_NE(engine::SceneObject::Find("Kept"), nullptr);
  ASSERT_EQ(client.Lua("OrmoApp.Instance:ReStartScript(false)"), "");
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 3; }, 40));
  EXPECT_EQ(engine::SceneObject::Find("Kept"), nullptr);
}

// The timers restart first and again after the script machine: a timer that the restart callback adds in
// between never fires, while one added after the restart does.
TEST(Restart, TimersAddedWhileTheManagersRestartAreDroppedToo) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  int restarts = 0, droppedFired = 0, laterFired = 0;
  core::TimerManager::AddRestartCallback([&] {
    ++restarts;
    core::TimerManager::AddTimer(0, 0, 1, [&] { ++droppedFired; });
  });
  ASSERT_EQ(client.Lua("OrmoApp.Instance:ReStartScript(false)"), "");
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 2; }, 40));
  core::TimerManager::AddTimer(0, 0, 1, [&] { ++laterFired; });
  client.Step(3);
  EXPECT_EQ(restarts, 1) << "the callback runs once, at the first restart of the timers";
  EXPECT_EQ(droppedFired, 0);
  EXPECT_EQ(laterFired, 1);
  EXPECT_EQ(client.Finish(), 0);
}

// The splash picture of the package, plain or scrambled, shows on the start-up splash and on the "Loading"
// scene's splash of every restart, at the picture's own size; the restarts' pictures do not pile up.
class SplashPictureTest : public ::testing::TestWithParam<bool> {};

TEST_P(SplashPictureTest, ShowsAtStartAndOnEveryRestartWithoutPilingUp) {
  constexpr int kWidth = 64, kHeight = 36;
  const std::vector<ByteColor> red(size_t(kWidth) * kHeight, ByteColor{255, 0, 0, 255});
  const std::vector<uint8_t> jpeg = engine::EncodeJpg(kWidth, kHeight, red);
  FileTree sources{{"lua/Main.lua", kMain},
                   {"rawres/loading/splash.jpg", std::string(jpeg.begin(), jpeg.end())}};
  if (GetParam()) sources["pack.json"] = R"({"scramble": {"raw": ["loading/*.jpg"]}})";
  TestClient client(sources);
  const std::string packaged =
      test::ReadFile(client.package() / "assets/resources/android/rawres/loading/splash.jpg");
  ASSERT_EQ(resources::QvEncryptDecryptTool::IsEncrypted(resources::Bytes(packaged.begin(), packaged.end())),
            GetParam());
  ASSERT_TRUE(client.Start());
  const auto shown = [](const char* object) -> engine::Texture* {
    engine::SceneObject* root = engine::SceneObject::Find(object);
    engine::Transform* node = root ? root->transform().Find("Splash/RawImage") : nullptr;
    auto* picture = node ? node->sceneObject().GetComponent<engine::RawImage>() : nullptr;
    return picture ? picture->texture() : nullptr;
  };
  ASSERT_TRUE(client.StepUntil([&] { return shown("App") != nullptr; }, 40));
  EXPECT_EQ(shown("App")->width, kWidth);
  EXPECT_EQ(shown("App")->height, kHeight);
  ASSERT_TRUE(client.StepUntil([&] { return StartUp()->splashDestroyed(); }, 80));
  EXPECT_EQ(StartUp()->splashPicture(), nullptr) << "the picture goes with the start-up splash";
  ASSERT_EQ(Runs(client), 1);

  size_t assets = 0;
  for (int restart = 1; restart <= 4; ++restart) {
    ASSERT_EQ(client.Lua("OrmoApp.Instance:ReStartScript(false)"), "");
    ASSERT_TRUE(client.StepUntil([&] { return shown("Main Object") != nullptr; }, 20)) << restart;
    EXPECT_EQ(shown("Main Object")->width, kWidth);
    ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == restart + 1; }, 40)) << restart;
    client.Step(10);
    if (restart == 2) assets = engine::Asset::LiveCount();
  }
  EXPECT_LE(engine::Asset::LiveCount(), assets) << "each restart's picture goes with its scene";
  EXPECT_EQ(client.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(PlainAndScrambled, SplashPictureTest, ::testing::Bool());

TEST(Repair, AScriptErrorShowsTheButtonAfterThreeSecondsAndTheRepairRestartsWithClearing) {
  const test::PackageFolder package = TestClient::Pack(FileTree{{"lua/Main.lua", kMain}});
  const fs::path streaming = package.path / "assets/resources/android";
  const FileTree updates = {
      {"broken", ""},
      {"update/resources/android/dll/BaseModule.bytes", "base"},
      {"update/resources/android/dll/AppModule.bytes", "app"},
      {"update/resources/android/lua/kvscript64.bytes", test::ReadFile(streaming / "lua/kvscript64.bytes")},
      {"update/resources/android/assetbundle/assetbundle.ab",
       test::ReadFile(streaming / "assetbundle/assetbundle.ab")},
      {"update/resources/android/rawres/keep.txt", "stays"}};
  TestClient client(package, updates);
  ASSERT_TRUE(client.Start());

  long failed = -1;
  ASSERT_TRUE(client.StepUntil(
      [&] {
        if (failed < 0 && !fs::exists(client.data() / "broken")) failed = client.frames();
        return StartUp() && StartUp()->fixButtonShown();
      },
      400));
  const double seconds = static_cast<double>(client.frames() - failed) * TestClient::kFixedStep;
  EXPECT_NEAR(seconds, GameInit::kScriptErrorButtonDelay, 0.05);
  EXPECT_TRUE(
      engine::SceneObject::Find("App")->transform().Find("Splash/BtnFix")->sceneObject().activeFlag());
  EXPECT_EQ(Runs(client), 0);

  ClickFix(client);
  OrmoApp* app = OrmoApp::Instance();
  EXPECT_TRUE(app->isRestarting());
  EXPECT_TRUE(app->isClearing());
  for (const char* gone :
       {"dll/BaseModule.bytes", "dll/AppModule.bytes", "lua/kvscript64.bytes", "assetbundle/assetbundle.ab"})
    EXPECT_FALSE(fs::exists(client.data() / "update/resources/android" / gone)) << gone;
  EXPECT_TRUE(fs::exists(client.data() / "update/resources/android/rawres/keep.txt"));

  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 60)) << "the repaired scripts start";
  EXPECT_FALSE(app->isFixRestarting());

  // The start-up splash, still up after the failed start, fades out once the repaired scripts run.
  std::vector<float> alphas;
  ASSERT_TRUE(client.StepUntil(
      [&] {
        if (StartUp()->splashDestroyed()) return true;
        engine::Transform* bar = engine::SceneObject::Find("App")->transform().Find("Splash/ProgressBar");
        alphas.push_back(bar->sceneObject().GetComponent<engine::UIImage>()->color().a);
        return false;
      },
      40));
  ASSERT_GE(alphas.size(), 10u);
  EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "the alpha only falls";
  EXPECT_LT(alphas.back(), 0.1f);
  EXPECT_EQ(client.Finish(), 0);
}

// The picture a run draws when the scripts fail, as --screenshot writes it: the splash, its full progress
// bar near the bottom and the repair button in the middle.
TEST(Repair, TheScreenshotShowsTheSplashWithItsBarAndTheButton) {
  TestClient client(FileTree{{"lua/Main.lua", "error('the scripts are broken')\n"}});
  const fs::path picture = client.data() / "splash.png";
  client.DrawTo(picture);
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return StartUp() && StartUp()->fixButtonShown(); }, 400));
  client.Step();
  client.Finish();
  const std::string bytes = test::ReadFile(picture);
  const auto image =
      engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1334);
  // Rows bottom first, as decoded pictures hold them.
  const auto at = [&](int x, int y) {
    const uint8_t* p = &image->pixels[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
    return ByteColor{p[0], p[1], p[2], p[3]};
  };
  const ByteColor button = at(667, 375), bar = at(667, 60), corner = at(20, 20);
  EXPECT_GT(button.r, 180);
  EXPECT_LT(button.g, 120);
  EXPECT_GT(bar.r, 200);
  EXPECT_GT(bar.g, 160);
  EXPECT_LT(bar.b, 140);
  EXPECT_NE(corner, button);
  EXPECT_NE(corner, bar);
}

TEST(Repair, WithoutAManifestStartUpStopsAndTheButtonComesAfterTheSlowStep) {
  const test::PackageFolder package = TestClient::Pack(FileTree{{"lua/Main.lua", kMain}});
  fs::remove(package.path / "assets/resources/android/assetbundle/assetbundle.ab");
  TestClient client(package, {});
  ASSERT_TRUE(client.Start());
  long manifestStep = -1;
  ASSERT_TRUE(client.StepUntil(
      [&] {
        GameInit* startUp = StartUp();
        if (manifestStep < 0 && startUp && startUp->progress() == 0.4f) manifestStep = client.frames() + 1;
        return startUp && startUp->fixButtonShown();
      },
      400));
  const double seconds = static_cast<double>(client.frames() - manifestStep) * TestClient::kFixedStep;
  EXPECT_GT(seconds, 3.0);
  EXPECT_LE(seconds, 4.05);
  EXPECT_EQ(StartUp()->progress(), 0.4f) << "start-up went no further";

  PressFix();
  client.Step(60);
  EXPECT_EQ(Runs(client), 0) << "the repair cannot load the manifest either: no scripts start";
  EXPECT_FALSE(OrmoApp::Instance()->isRestarting()) << "the managers are driven again";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loading");
  EXPECT_EQ(client.Finish(), 1);
}

TEST(AppEvents, ReachTheScriptsHandlerAsCodesAndAKillDeadlineEndsTheAppInTheBackground) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([&] { return Runs(client) == 1; }, 80));
  engine::Application::SetPaused(true);  // no handler yet: nothing is passed, and no deadline quits
  engine::Application::SetPaused(false);
  ASSERT_EQ(client.Lua(R"(
    codes = {}
    OrmoApp.Instance:RegistAppStateHandler(function(code) codes[#codes + 1] = code end)
  )"),
            "");
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  engine::SceneObject::Find("App")->SendMessage("ConfigurationChanged", std::string("orientation"));
  EXPECT_EQ(client.Lua("assert(table.concat(codes, ',') == '5,4,2,3,6', table.concat(codes, ','))"), "");
  EXPECT_FALSE(engine::Application::quitRequested());

  ASSERT_EQ(client.Lua("OrmoApp.Instance:AdjustRestartAppTime(1)"), "");
  client.Step(25);  // half a second
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_FALSE(engine::Application::quitRequested()) << "before the deadline";
  client.Step(40);
  engine::Application::SetPaused(true);
  EXPECT_TRUE(engine::Application::quitRequested()) << "in the background after the deadline";
}

TEST(Configuration, AMissingEmptyOrMalformedFileIsOneClearLineAndNoCrash) {
  for (const char* content : std::initializer_list<const char*>{"", "   ", "{not json", nullptr}) {
    const test::PackageFolder package = TestClient::Pack(FileTree{{"lua/Main.lua", kMain}});
    const fs::path file = package.path / "assets/resources/android/config/game.json";
    if (content) {
      test::WriteFile(file, content);
    } else {
      fs::remove(file);
    }
    LogCount complaints("game config");
    LogCount failures("config init fail");
    TestClient client(package, {});
    ASSERT_TRUE(client.Start());
    client.Step(100);
    EXPECT_EQ(complaints.count() + failures.count(), 1) << (content ? content : "no file");
    client.Finish();
  }
}

TEST(DataFolder, ThatCannotBeWrittenIsOneClearLineAndNoCrash) {
  LogCount complaint("cannot be written");
  TestClient client(FileTree{{"lua/Main.lua", kMain}});
  client.SetDataFolder("/proc/self/fdinfo");  // a folder that not even the superuser can write into
  ASSERT_TRUE(client.Start());
  client.Step(100);
  EXPECT_EQ(complaint.count(), 1);
  client.Finish();
}

}  // namespace
}  // namespace ormo::app
