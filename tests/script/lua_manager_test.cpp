// The script host inside a client's folders: loose scripts, the packed archive, and the collector that
// steps while the cameras render.
#include "script/host/lua_manager.h"

#include <gmock/gmock.h>

#include <mutex>
#include <thread>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "render/hooks/qv_camera_render_hooker.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"

namespace ormo::script {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The configuration as the resource layer hands it over.
class PackageConfig final : public core::GameConfigSource {
 public:
  std::string GetGameConfigPath() override { return resources::PathUtil::GetGameConfigPath(); }
  std::string GetPersistentDataPath() override { return engine::Application::persistentDataPath(); }
  std::string GetTestLuaPath() override { return resources::PathUtil::GetTestLuaPath(); }
  std::optional<std::string> ReadEncryptText(const std::string& path) override {
    std::optional<resources::Bytes> bytes = resources::FileUtil::ReadEncryptByte(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }
  std::optional<std::string> ReadText(const std::string& path) override {
    return resources::FileUtil::ReadAllText(path);
  }
};

class LuaManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (LuaManager::HasInstance()) LuaManager::Instance().Destroy();
    engine::World::Clear();
    ResetGlobals();
  }

  // Packs `sources` (with their configuration) and points the client's folders at the package.
  void Boot(const test::FileTree& sources) {
    source_ = test::FreshFolder("source");
    package_ = test::FreshFolder("package") / "out";
    data_ = test::FreshFolder("data");
    test::WriteTree(source_, sources);
    const test::PackerRun packed = test::RunPacker(source_, package_);
    ASSERT_EQ(packed.status, 0) << packed.output;
    engine::Application::SetPaths(package_.string(), data_.string());
    engine::AndroidHost::SetCurrent(
        std::make_shared<engine::DesktopAndroidHost>(engine::Application::streamingAssetsPath()));
    core::ConfigManager::SetSource(std::make_shared<PackageConfig>());
    core::ConfigManager::InitGameConfig();
    engine::Time::SetFixedStep(0.02);  // loads finish in a fixed number of frames
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::World::RunFrame(0.02);
  }

  // Runs the archive load to its end on a component, as the start-up sequence does.
  static void LoadArchive() {
    auto* host = engine::SceneObject::Create("host")->AddComponent<engine::Camera>();
    bool done = false;
    host->StartRoutine([](bool* finished) -> engine::Routine {
      co_await LuaManager::Instance().InitLuaTextDict();
      *finished = true;
    }(&done));
    for (int i = 0; i < 20 && !done; ++i) Frames(1);
    ASSERT_TRUE(done);
  }

  fs::path source_, package_, data_;
};

TEST(LuaManagerKeys, ArchiveKeysCutAtLuaKeepTheLastPartAndLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Main", "main"},
      {"Base.Util", "util"},
      {"Logic.Battle.Skill.lua", "skill"},
      {"UI/Login/LoginView", "ui/login/loginview"},
      {"cfg.luatable.items", "cfg"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(LuaManager::ArchiveKey(name), key) << name;
}

TEST_F(LuaManagerTest, LooseScriptsInTheDataFolderWin) {
  Boot({{"config/game.json", R"({"resType": 2, "luaType": 2})"}, {"lua/Main.lua", "archived = true"}});
  test::WriteTree(data_ / "LuaScript", {{"Base/Base.lua", "return 1"},
                                        {"Main.lua", "loose = true; require 'Base.Util'"},
                                        {"Base/Util.lua", "util = 'dotted names become folders'"}});
  core::ConfigManager::InitGameConfig();  // a Base.lua in the data folder switches script debugging on
  LuaManager& host = LuaManager::Instance();
  host.DoString("require 'Main'");
  host.DoString("assert(loose and not archived and util == 'dotted names become folders')");
  EXPECT_TRUE(engine::Application::scriptsStarted());
  try {
    host.DoString("require 'Missing'");
    ADD_FAILURE();
  } catch (const ScriptError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Missing"));
  }
}

TEST_F(LuaManagerTest, DoStringAnswersWhatTheChunkReturns) {
  Boot({{"config/game.json", "{}"}, {"lua/Main.lua", "main = true"}});
  LuaManager& host = LuaManager::Instance();
  const std::vector<engine::MessageValue> results = host.DoString("return 1.5, 'two', false, {}, nil");
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(std::get<double>(results[0]), 1.5);
  EXPECT_EQ(std::get<std::string>(results[1]), "two");
  EXPECT_FALSE(std::get<bool>(results[2]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(results[3]));  // tables have no native form here
  EXPECT_TRUE(std::holds_alternative<std::monostate>(results[4]));
  EXPECT_TRUE(host.DoString("local x = 1").empty());
  lua_State* L = host.GetEnv()->state();
  const int top = lua_gettop(L);
  host.DoString("return 1, 2, 3");
  EXPECT_EQ(lua_gettop(L), top);  // nothing is left on the machine's stack
}

TEST_F(LuaManagerTest, TheArchiveServesEachScriptOnceInByteCodeAndScrambled) {
  Boot({{"config/game.json", R"({"resType": 2, "luaType": 2, "luaEncrypt": 1})"},
        {"lua/Main.lua", "require 'Logic.Battle.Skill'; main = skill + 1"},
        {"lua/Logic/Battle/Skill.lua", "skill = 41"}});
  LoadArchive();
  LuaManager& host = LuaManager::Instance();
  host.DoString("require 'Main'; assert(main == 42)");
  std::vector<std::string> warnings;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { warnings.emplace_back(record.text); });
  core::Logger::ENABLE_WARNING = true;
  EXPECT_THROW(host.DoString("package.loaded['Main'] = nil; require 'Main'"), ScriptError);
  engine::Log::RemoveListener(listener);
  EXPECT_THAT(warnings, testing::Contains(HasSubstr("load scripts text asset fail, asName is main")));
}

// Each script form and resource mode finds Main and the module it requires.
TEST_F(LuaManagerTest, EveryScriptFormFindsItsModules) {
  struct Form {
    const char* config;
    bool loose;        // the scripts lie in the package's TextAssets/LuaScript folder, not in the archive
    bool servedAgain;  // a module required a second time is found again
  };
  const Form forms[] = {
      {R"({"resType": 1, "luaType": 1})", true, true},
      {R"({"resType": 2, "luaType": 1, "debugLua": 1})", true, true},
      {R"({"resType": 2, "luaType": 1})", false, false},
      {R"({"resType": 2, "luaType": 2, "luaEncrypt": 1})", false, false},
      {R"({"resType": 2, "luaType": 4})", false, true},
      {R"({"resType": 2, "luaType": 4, "luaEncrypt": 1})", false, true},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.config);
    Boot({{"config/game.json", form.config},
          {"lua/Main.lua", "require 'Logic.Battle.Skill'; main = skill + 1"},
          {"lua/Logic/Battle/Skill.lua", "skill = (skill or 40) + 1; from = 'archive'"}});
    if (form.loose)
      test::WriteTree(package_ / "TextAssets/LuaScript",
                      {{"Main.lua", "require 'Logic.Battle.Skill'; main = skill + 1"},
                       {"Logic/Battle/Skill.lua", "skill = (skill or 40) + 1; from = 'loose'"}});
    LoadArchive();
    LuaManager& host = LuaManager::Instance();
    host.DoString("require 'Main'; assert(main == 42, tostring(main))");
    host.DoString(std::string("assert(from == '") + (form.loose ? "loose" : "archive") + "', from)");
    const std::string again = "package.loaded['Logic.Battle.Skill'] = nil; require 'Logic.Battle.Skill'";
    if (form.servedAgain) {
      host.DoString(again + "; assert(skill == 42)");
    } else {
      EXPECT_THROW(host.DoString(again), ScriptError);  // each archive entry is served once
    }
    TearDown();
  }
}

TEST_F(LuaManagerTest, PackagedResourcesGiveTheScriptsNoSourceAndSaySo) {
  Boot({{"config/game.json", R"({"resType": 3, "luaType": 2})"}, {"lua/Main.lua", "main = true"}});
  std::vector<std::string> errors;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { errors.emplace_back(record.text); });
  LuaManager& host = LuaManager::Instance();
  LoadArchive();
  engine::Log::RemoveListener(listener);
  EXPECT_THAT(errors, testing::Contains(HasSubstr("resType 3 gives the scripts no source")));
  EXPECT_THROW(host.DoString("require 'Main'"), ScriptError);
}

// About a megabyte of garbage per call: small tables and strings, as a game's frame makes them. Each is
// stored for a moment, so that the compiler cannot leave it out.
constexpr const char* kGarbage = R"(
  local ring = {}
  function garbage() for i = 1, 8000 do ring[i % 64] = {i, i + 1, name = 'entity' .. i} end end
  collectgarbage('stop')
  local before = collectgarbage('count')
  garbage()
  garbageKb = collectgarbage('count') - before
)";
constexpr float kBoundMb = 24;  // the heap the load may reach: a few of its frames

void AddHookedCamera(const char* name) {
  engine::SceneObject* camera = engine::SceneObject::Create(name);
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<render::QvCameraRenderHooker>();
}

// The heap's peak in megabytes over `frames` frames of garbage.
float Peak(LuaManager& host, int frames) {
  float highest = 0;
  for (int frame = 0; frame < frames; ++frame) {
    host.DoString("garbage()");
    engine::World::RunFrame(0.02);
    highest = std::max(highest, host.GetMemory());
  }
  return highest;
}

TEST_F(LuaManagerTest, TheHeapStaysBoundedAtAMegabyteAFrameWithHookedCamerasAndAfterThey) {
  Boot({{"config/game.json", R"({"resType": 1})"}});
  LuaManager& host = LuaManager::Instance();
  host.DoString(kGarbage);
  host.DoString("assert(garbageKb > 1000, garbageKb)");

  // No hooked camera: each frame is collected at its end, on the main thread.
  EXPECT_LT(Peak(host, 150), kBoundMb);
  LuaManager::CollectorFigures figures = host.collectorFigures();
  EXPECT_EQ(figures.steps, 150u);
  EXPECT_EQ(figures.frameEndSteps, 150u);

  // Two hooked cameras: one step each while it renders, on the collector thread.
  AddHookedCamera("scene camera");
  AddHookedCamera("ui camera");
  EXPECT_LT(Peak(host, 400), kBoundMb) << "the hooked steps fall behind";
  const LuaManager::CollectorFigures hooked = host.collectorFigures();
  EXPECT_EQ(hooked.steps - figures.steps, 800u);
  EXPECT_EQ(hooked.frameEndSteps, figures.frameEndSteps);

  // The cameras go, as at a scene change: the main thread takes over in the same frame.
  for (const char* name : {"scene camera", "ui camera"}) engine::Destroy(engine::SceneObject::Find(name));
  EXPECT_LT(Peak(host, 400), kBoundMb) << "nothing collects once the hooked cameras are gone";
  EXPECT_GE(host.collectorFigures().frameEndSteps - hooked.frameEndSteps, 399u);
}

// What scripts held, released by thread.
struct Releases {
  std::mutex mutex;
  std::thread::id main;
  int onMain = 0, elsewhere = 0;
};
Releases& releases() {
  static Releases all;
  return all;
}

struct Probe {
  ~Probe() {
    std::lock_guard lock(releases().mutex);
    ++(std::this_thread::get_id() == releases().main ? releases().onMain : releases().elsewhere);
  }
};

// Each of the three forms a finaliser frees: a shared object, a copied value and a C++ callback.
struct GcWitness {
  std::shared_ptr<Probe> probe = std::make_shared<Probe>();
  static GcWitness Copied() { return {}; }
  static std::shared_ptr<GcWitness> Shared() { return std::make_shared<GcWitness>(); }
  static engine::Callback<void()> Function() {
    return [probe = std::make_shared<Probe>()] {};
  }
  // What a game's profiling call does: a full collection.
  static void Collect() { LuaManager::Instance().FullGC(); }
  static void Describe(auto& type) {
    type.Named("GcWitness");
    type.Static("Collect", &GcWitness::Collect);
    type.Static("Copied", &GcWitness::Copied);
    type.Static("Shared", &GcWitness::Shared);
    type.Static("Function", &GcWitness::Function);
  }
};
const BindingList kWitness = Classes<GcWitness>("");

// A collection on another thread while the main thread waits, as the collector thread's is. Which thread
// runs a hooked render's step depends on the scheduler, so the test collects off the main thread itself.
void CollectElsewhere(LuaManager& host) {
  std::thread([&host] { host.FullGC(); }).join();
}

TEST_F(LuaManagerTest, FinalisersOffTheMainThreadOnlyQueueAndBoundMembersRefuseIt) {
  Boot({{"config/game.json", R"({"resType": 1})"}});
  releases().main = std::this_thread::get_id();
  releases().onMain = releases().elsewhere = 0;
  LuaManager& host = LuaManager::Instance();
  AddHookedCamera("scene camera");
  std::vector<std::string> errors;
  const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
  });
  host.DoString(R"(
    function litter()
      for i = 1, 300 do
        local held = {GcWitness.Copied(), GcWitness.Shared(), GcWitness.Function()}
      end
    end)");
  constexpr int kFrames = 100;
  for (int frame = 0; frame < kFrames; ++frame) {
    host.DoString("litter()");
    if (frame % 10 == 0) CollectElsewhere(host);
    Frames(1);
  }
  host.DoString(R"(
    local finalised = newproxy(true)
    getmetatable(finalised).__gc = function() Engine.SceneObject('made by a finaliser') end)");
  CollectElsewhere(host);
  EXPECT_EQ(engine::SceneObject::Find("made by a finaliser"), nullptr);
  EXPECT_THAT(errors, testing::Contains(HasSubstr("engine objects are touched on the main thread only")));
  host.Destroy();  // what is left is finalised on the main thread
  engine::Log::RemoveListener(listener);
  EXPECT_EQ(releases().elsewhere, 0);
  EXPECT_EQ(releases().onMain, kFrames * 300 * 3);
}

TEST_F(LuaManagerTest, AFinaliserThatAsksForACollectionIsRefusedInsteadOfWaitingForItself) {
  Boot({{"config/game.json", R"({"resType": 1})"}});
  LuaManager& host = LuaManager::Instance();
  std::vector<std::string> errors;
  const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
  });
  host.DoString(R"(
    local finalised = newproxy(true)
    getmetatable(finalised).__gc = function() GcWitness.Collect() end)");
  host.FullGC();  // on the main thread, where bound members may be called
  host.LuaGC();
  engine::Log::RemoveListener(listener);
  EXPECT_THAT(errors, testing::Contains(HasSubstr("cannot run while the collector runs")));
  host.DoString("collectgarbage('count')");  // the machine goes on
}

TEST_F(LuaManagerTest, TheHostsOwnOperations) {
  Boot({{"config/game.json", R"({"resType": 1})"}, {"resources/Texts/greeting.txt", "hello"}});
  engine::Resources::SetFile((package_ / engine::Resources::kFileName).string());
  LuaManager& host = LuaManager::Instance();
  host.DoString(kGarbage);

  // Stopping the collector thread moves the steps to the main thread, and starting it moves them back.
  AddHookedCamera("scene camera");
  host.SetGCStop(true);
  EXPECT_LT(Peak(host, 100), kBoundMb);
  EXPECT_EQ(host.collectorFigures().frameEndSteps, 100u);
  host.SetGCStop(false);
  EXPECT_LT(Peak(host, 100), kBoundMb);
  EXPECT_EQ(host.collectorFigures().frameEndSteps, 100u);
  EXPECT_EQ(host.collectorFigures().steps, 200u);

  // Inside one chunk only the machine's own collector runs, and only when given back.
  const auto chunk = [&] {
    host.DoString("for frame = 1, 40 do garbage() end");
    return host.GetMemory();
  };
  host.StopGC();
  EXPECT_GT(chunk(), 30.f);
  host.FullGC();
  EXPECT_LT(host.GetMemory(), 2.f);
  host.RestartGC();
  EXPECT_LT(chunk(), kBoundMb);
  host.LuaGC();
  EXPECT_EQ(host.collectorFigures().frameEndSteps, 101u);

  std::string name = "Texts/greeting";
  EXPECT_EQ(host.LoadFromResource(name), "hello");
  name = "Texts/missing";
  EXPECT_EQ(host.LoadFromResource(name), std::nullopt);
  EXPECT_EQ(LuaManager::GetExactPathName("Base/Util.lua"), "Base/Util.lua");
  EXPECT_EQ(host.DoFile("Main.lua"), nullptr);

  host.Close();
  EXPECT_EQ(host.GetEnv(), nullptr);
  EXPECT_THROW(host.DoString("return 1"), ScriptError);
  Frames(2);  // a frame without a machine collects nothing and fails nothing
  host.Restart();
  host.DoString("assert(garbage == nil)");
}

}  // namespace
}  // namespace ormo::script
