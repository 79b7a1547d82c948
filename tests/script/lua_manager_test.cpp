// The script host inside a client's folders: loose scripts, the packed archive, and the collector that
// steps while the cameras render.
#include "script/host/lua_manager.h"

#include <gmock/gmock.h>

#include "core/config/config_manager.h"
#include "core/logger.h"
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

TEST_F(LuaManagerTest, TheCollectorStepsOncePerHookedCameraAndKeepsTheHeapBounded) {
  Boot({{"config/game.json", R"({"resType": 1})"}});
  LuaManager& host = LuaManager::Instance();
  host.DoString("garbage = function() for i = 1, 200 do local t = {i, tostring(i)} end end");
  // Without a hooked camera no step runs and the machine's own collector keeps the heap down.
  float unhooked = 0;
  for (int frame = 0; frame < 200; ++frame) {
    host.DoString("garbage()");
    Frames(1);
    if (frame == 50) unhooked = host.GetMemory();
  }
  EXPECT_EQ(host.gcSteps(), 0u);
  EXPECT_LT(host.GetMemory(), unhooked * 3 + 1.f) << "the heap keeps growing without a hooked camera";
  for (const char* name : {"scene camera", "ui camera"}) {
    engine::SceneObject* camera = engine::SceneObject::Create(name);
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<render::QvCameraRenderHooker>();
  }
  float highest = 0;
  for (int frame = 0; frame < 300; ++frame) {
    host.DoString("garbage()");
    Frames(1);
    if (frame > 100) highest = std::max(highest, host.GetMemory());
  }
  EXPECT_EQ(host.gcSteps(), 600u);  // two hooked cameras, one step each, every frame
  const float settled = host.GetMemory();
  EXPECT_LT(highest, settled * 3 + 1.f) << "the heap keeps growing";
}

}  // namespace
}  // namespace ormo::script
