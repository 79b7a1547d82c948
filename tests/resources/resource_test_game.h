// The small packed game that the resource tests share, and a fixture that loads its manifest in bundle
// mode and steps frames by hand.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/asset_manager.h"
#include "tests/support/packed_game.h"

namespace ormo::resources {

// ui/common.ab holds two pictures and a texture without sprite; fx/tint.mat.ab needs it; the atlas bundle
// starts with "altas".
inline test::FileTree GameSources() {
  return {
      {"pack.json", R"({"bundles": [{"assets": "UI/Common/**", "bundle": "ui/common.ab"}]})"},
      {"assets/UI/Common/bg.png", test::Picture(4, 2)},
      {"assets/UI/Common/icon.png", test::Picture(2, 2)},
      {"assets/UI/Common/plain.png", test::Picture(2, 2)},
      {"assets/UI/Common/plain.png.json", R"({"sprite": false})"},
      {"assets/FX/tint.mat", R"({"shader": "UI/Default", "textures": {"_MainTex": "UI/Common/bg.png"}})"},
      {"assets/altas/ui/atlas.png", test::Picture(2, 2)},
      {"assets/Data/a.txt", "alpha"},
      {"assets/UI/Login/LoginPanel.template", R"({"name": "LoginPanel", "children": [{"name": "Button"}]})"},
      {"assets/Scene/City.scene", R"({"objects": [{"name": "CityRoot"}, {"name": "Street"}]})"},
      {"assets/UI/Common/packed.png", test::Picture(4, 2)},
      {"assets/UI/Common/packed.png.json", R"({"rect": [1, 0, 2, 1]})"},
      {"assets/UI/Texture/Common/img/noneBg.png", test::Picture(1, 1)},
      {"assets/Filter/filterChat.txt", "bad\nworse\n"},
      {"assets/Emoji/emoji.txt", "key\tname\tx\ty\nsmile\ts\t1\t2\n"},
      {"rawres/loading/pic.png", test::Picture(3, 5)},
      {"rawres/loading/broken.png", "no picture"},
  };
}

// The packed game's configuration file, read as it is.
class PackagedConfig : public core::GameConfigSource {
 public:
  explicit PackagedConfig(const test::PackedGame& game) : game_(game) {}
  std::string GetGameConfigPath() override {
    return (game_.package / "assets/resources/android/config/game.json").string();
  }
  std::string GetPersistentDataPath() override { return game_.data.string(); }
  std::string GetTestLuaPath() override { return game_.data.string() + "/LuaScript/"; }
  std::optional<std::string> ReadEncryptText(const std::string& path) override { return ReadText(path); }
  std::optional<std::string> ReadText(const std::string& path) override { return test::ReadFile(path); }

 private:
  test::PackedGame game_;
};

class ResourceTest : public testing::Test {
 protected:
  void SetUp() override {
    core::Logger::SetShowLog(true, false);
    engine::Log::SetEnabled(false);
    listener_ =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    engine::Time::SetMaximumDeltaTime(1000);
    game = test::PackGame("game", Sources());
    engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(game.package / "assets"));
    // The facade, when a test makes it, sets the asset cache up in bundle mode as well.
    core::ConfigManager::SetSource(std::make_shared<PackagedConfig>(game));
    core::ConfigManager::InitGameConfig();
    AssetManager::Instance().Init(core::ResEnum::AB, true);
    ASSERT_TRUE(ABManager::Instance().StartLoadManifest(false));
  }
  void TearDown() override {
    engine::AndroidHost::SetCurrent(nullptr);
    engine::Time::SetFixedStep(0);
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    ResetGlobals();
  }
  virtual test::FileTree Sources() { return GameSources(); }

  // A frame of exactly that length, in which loads started a frame earlier finish.
  static void Frame(double seconds = 0.02) {
    engine::Time::SetFixedStep(seconds);
    engine::World::RunFrame(seconds);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  static ABManager& bundles() { return ABManager::Instance(); }
  static AssetManager& assets() { return AssetManager::Instance(); }
  // The record of a bundle, or null.
  static std::shared_ptr<ABInfo> Record(const std::string& bundle) {
    std::shared_ptr<ABInfo> info;
    bundles().GetABInfo(bundle, info);
    return info;
  }
  int Logged(const std::string& part) const {
    int count = 0;
    for (const std::string& line : log) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  test::PackedGame game;
  std::vector<std::string> log;

 private:
  int listener_ = 0;
};

}  // namespace ormo::resources
