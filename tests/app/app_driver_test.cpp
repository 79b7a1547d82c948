/*
 * Boots an AppDriver in a temporary folder and checks what the start-up leaves on disk and in the
 * log. A test writes the packaged configuration and the data files first, calls Boot, and then
 * looks at the staged update, the version markers and the old modules. Paths, host, log and scene
 * are shared by the whole process, so the fixture sets them up and clears them around each test.
 */
#include "app/boot/app_driver.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "resources/paths/path_util.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;

class AppDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The process id keeps test processes that run side by side apart. A folder may remain from an
    // earlier run with the same id, so it is removed first.
    root = fs::temp_directory_path() / ("ormo-boot-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    engine::Application::SetPaths((root / "package").string(), (root / "data").string());
    engine::AndroidHost::SetCurrent(
        std::make_shared<engine::DesktopAndroidHost>(resources::PathUtil::streamAssetPath()));
    engine::Log::SetEnabled(false);
    core::Logger::ENABLE_NORMAL = true;
    // Collects the text of records though the log is switched off; the checks on `log` rely on
    // that. The callback holds `this`, so TearDown has to remove it before the fixture goes.
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    engine::AndroidHost::SetCurrent(nullptr);
    ResetGlobals();
    fs::remove_all(root);
  }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path Data(const std::string& relative) const { return root / "data" / relative; }
  void PackageConfig(const std::string& version) {
    Write(fs::path(resources::PathUtil::streamAssetPath()) / "resources/android/config/game.json",
          R"({"appVersion": ")" + version + R"("})");
  }
  void Boot() {
    engine::SceneObject::Create("boot")->AddComponent<AppDriver>();
    for (int i = 0; i < 4; ++i) engine::World::RunFrame(0.02);
  }

  fs::path root;
  std::vector<std::string> log;
  int listener = 0;
};

// The package says 1.2 and only a 1.1 marker exists, so the version is new: AppModule, which the
// staged update does not replace, must go, while the script just moved in stays.
TEST_F(AppDriverTest, CommitsAStagedUpdateAndKeepsTheVersionMarker) {
  PackageConfig("1.2");
  Write(Data("tempupdate/resources/android/lua/kvscript64.bytes"), "new");
  Write(Data("tempupdate/resources/android/finish"), "");
  Write(Data("update/resources/android/lua/kvscript64.bytes"), "old");
  Write(Data("update/resources/android/dll/AppModule.bytes"), "previous version");
  Write(Data("ver/1.1"), "");
  Boot();

  std::ifstream moved(Data("update/resources/android/lua/kvscript64.bytes"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "new");
  EXPECT_FALSE(fs::exists(Data("tempupdate")));
  EXPECT_TRUE(fs::exists(Data("update/resources/android/finish"))) << "the marker comes with the other files";
  EXPECT_TRUE(fs::exists(Data("ver/1.2")));
  EXPECT_FALSE(fs::exists(Data("ver/1.1"))) << "only the current version's marker stays";
  EXPECT_FALSE(fs::exists(Data("update/resources/android/dll/AppModule.bytes")));
  EXPECT_TRUE(AppDriver::IsDelOldFile());
  EXPECT_THAT(log, Contains("app GameInit")) << "the start-up component is found by its module name";
}

TEST_F(AppDriverTest, ACommitThatFailsAtBootIsInTheLogFileAndStartUpGoesOn) {
  PackageConfig("1.2");
  Write(Data("tempupdate/resources/android/lua/kvscript64.bytes"), "new");
  Write(Data("tempupdate/resources/android/finish"), "");
  // A file cannot replace a directory of the same name, so the commit fails without any change of
  // permissions.
  fs::create_directories(Data("update/resources/android/lua/kvscript64.bytes"));  // a folder in the way
  Boot();

  EXPECT_TRUE(fs::exists(Data("tempupdate/resources/android/finish"))) << "the next boot tries again";
  std::string logged;
  // The log file's name is not assumed; the text of each file in the folder is joined instead.
  for (const auto& entry : fs::directory_iterator(Data("logs"))) {
    std::ifstream in(entry.path());
    logged += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_THAT(logged, ::testing::HasSubstr("the staged update stays for the next boot: cannot commit"));
  EXPECT_THAT(log, Contains("app GameInit"));
}

// Two reasons to keep the old module, each tested alone: first the version is new but BaseModule
// is there, then BaseModule is gone but ver/2.0 exists.
TEST_F(AppDriverTest, AKnownVersionOrABaseModuleUpdateDeletesNothing) {
  PackageConfig("2.0");
  Write(Data("update/resources/android/dll/AppModule.bytes"), "app");
  Write(Data("update/resources/android/dll/BaseModule.bytes"), "base");
  Boot();
  EXPECT_TRUE(fs::exists(Data("ver/2.0")));
  EXPECT_TRUE(fs::exists(Data("update/resources/android/dll/AppModule.bytes")));
  EXPECT_FALSE(AppDriver::IsDelOldFile());

  fs::remove(Data("update/resources/android/dll/BaseModule.bytes"));
  // Stands for a new process: after the reset the paths and the host are set again, while the
  // marker on disk remains from the first boot.
  ResetGlobals();
  engine::Application::SetPaths((root / "package").string(), (root / "data").string());
  engine::AndroidHost::SetCurrent(
      std::make_shared<engine::DesktopAndroidHost>(resources::PathUtil::streamAssetPath()));
  Boot();
  EXPECT_TRUE(fs::exists(Data("update/resources/android/dll/AppModule.bytes"))) << "the marker was there";
  EXPECT_FALSE(AppDriver::IsDelOldFile());
}

TEST_F(AppDriverTest, NoStagedUpdateNoVersionAndASecondDriver) {
  Write(Data("tempupdate/resources/android/half.bytes"), "unfinished");
  EXPECT_EQ(AppDriver::GetScript("AppDriver"), nullptr) << "nothing is looked up before the boot";
  Boot();
  EXPECT_TRUE(fs::exists(Data("tempupdate/resources/android/half.bytes"))) << "no marker: nothing moves";
  EXPECT_FALSE(fs::exists(Data("ver")));
  EXPECT_EQ(AppDriver::GetScript("AppDriver"), &engine::ClassOf<AppDriver>());

  Boot();  // a second boot object in the same process starts nothing
  // The log spans both boots, so a count of 1 means that the second boot added neither line.
  EXPECT_EQ(std::count(log.begin(), log.end(), "load base"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "app GameInit"), 1);
}

// Seen from data/ver, the name ../../escape leads to root/escape, which is why that path is
// checked. The ver folder must not appear either.
TEST_F(AppDriverTest, AVersionThatWouldLeaveTheMarkerFolderIsRefused) {
  PackageConfig("../../escape");
  Boot();
  EXPECT_FALSE(fs::exists(root / "escape"));
  EXPECT_FALSE(fs::exists(Data("ver")));
}

}  // namespace
}  // namespace ormo::app
