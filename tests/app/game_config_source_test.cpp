/*
 * Checks how the configuration manager fills its settings once PackagedGameConfig is installed:
 * from a packaged JSON file, with no host to read through, and with no file at all. The fixture
 * gives a test its own temporary package and data folders and a desktop host over the stream asset
 * path. Install comes before the first Instance call, and the static getters are read after it.
 */
#include "app/boot/game_config_source.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "resources/paths/path_util.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;

class GameConfigSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The process id keeps test processes that run at once apart; remove_all then clears what an
    // earlier process with the same id left.
    root = fs::temp_directory_path() / ("ormo-config-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    engine::Application::SetPaths((root / "package").string(), (root / "data").string());
    engine::AndroidHost::SetCurrent(
        std::make_shared<engine::DesktopAndroidHost>(resources::PathUtil::streamAssetPath()));
  }
  void TearDown() override {
    engine::AndroidHost::SetCurrent(nullptr);
    ResetGlobals();
    fs::remove_all(root);
  }
  void Package(const std::string& relative, const std::string& text) {
    const fs::path file = fs::path(resources::PathUtil::streamAssetPath()) / "resources/android" / relative;
    // An ofstream creates the file but no missing folders.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path root;
};

TEST_F(GameConfigSourceTest, TheConfigurationManagerReadsThePackagedFile) {
  Package("config/game.json", R"({"resType": 2, "appVersion": "3.1", "designWidth": 1920})");
  std::filesystem::create_directories(root / "data/LuaScript/Base");
  std::ofstream(root / "data/LuaScript/Base/Base.lua") << "";
  PackagedGameConfig::Install();
  core::ConfigManager::Instance();
  EXPECT_EQ(core::ConfigManager::ResType(), core::ResEnum::AB);
  EXPECT_EQ(core::ConfigManager::GameJsonAppVer(), "3.1");
  EXPECT_EQ(core::ConfigManager::DesignWidth(), 1920);
  // designHeight is absent from the JSON above, so 750 is a default.
  EXPECT_EQ(core::ConfigManager::DesignHeight(), 750);
  EXPECT_TRUE(core::ConfigManager::DebugLua()) << "loose scripts in the data folder";
}

TEST_F(GameConfigSourceTest, AHostThatCannotReadIsNoConfiguration) {
  engine::AndroidHost::SetCurrent(nullptr);
  engine::Log::SetEnabled(false);
  PackagedGameConfig::Install();
  // EXPECT_NO_THROW catches an exception, so logging is switched on again even when the
  // expectation fails.
  EXPECT_NO_THROW(core::ConfigManager::Instance());
  engine::Log::SetEnabled(true);
  EXPECT_EQ(core::ConfigManager::DesignWidth(), 0);
}

TEST_F(GameConfigSourceTest, AMissingConfigurationKeepsTheDefaults) {
  engine::Log::SetEnabled(false);
  PackagedGameConfig::Install();
  core::ConfigManager::Instance();
  engine::Log::SetEnabled(true);
  EXPECT_EQ(core::ConfigManager::DesignWidth(), 0);
}

}  // namespace
}  // namespace ormo::app
