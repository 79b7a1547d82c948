/*
 * Checks how ConfigManager finds, reads and interprets the game's settings. FolderSource stands
 * between the manager and a temporary folder: it chooses the file and returns its text, plain or
 * unscrambled, and the manager parses that text into the values that the static getters report.
 * Tests write their files first and then call Boot, since settings and marker files are looked at
 * during start-up. A later InitGameConfig reads the files again.
 */
#include "core/config/config_manager.h"

#include <gmock/gmock.h>

#include <fstream>

#include "core/files/qv_file_func.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "tests/core/test_folder.h"

namespace ormo::core {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Plain and "scrambled" files in a data folder; the scrambled form is the text reversed.
class FolderSource : public GameConfigSource {
 public:
  explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}
  std::string GetGameConfigPath() override {
    // The order of the names is the order of preference: the development copy first, then the
    // plain file.
    for (const char* name : {"TextAssets/Config/Game.json", "config/game.json"}) {
      if (std::filesystem::exists(root_ / name)) return (root_ / name).string();
    }
    // Returned without a check that it exists, so an empty folder still gives a path, and the
    // failure shows when reading it yields nothing.
    return (root_ / "config/game.bytes").string();
  }
  std::string GetPersistentDataPath() override { return root_.string(); }
  std::string GetTestLuaPath() override { return (root_ / "LuaScript/").string(); }
  std::optional<std::string> ReadEncryptText(const std::string& path) override {
    std::optional<std::string> text = ReadText(path);
    // Reversing twice gives the original text, so a test scrambles its content with the same
    // operation.
    if (text) std::reverse(text->begin(), text->end());
    return text;
  }
  std::optional<std::string> ReadText(const std::string& path) override {
    // A missing file is nullopt, which is kept apart from a file that exists but is empty.
    if (!std::filesystem::exists(path)) return std::nullopt;
    return QvFileFunc::FileToString(path);
  }

 private:
  std::filesystem::path root_;
};

class ConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    engine::Log::SetEnabled(false);
    listener =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }

  void Write(const std::string& relative, std::string_view text) {
    std::filesystem::create_directories((folder.path() / relative).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // manager can read the file at once. Binary mode keeps the byte count exact, which the error
    // texts quote.
    std::ofstream(folder.path() / relative, std::ios::binary) << text;
  }
  void Boot() {
    // The source has to be set before the first Instance call, because that call loads the
    // settings.
    ConfigManager::SetSource(std::make_shared<FolderSource>(folder.path()));
    ConfigManager::Instance();
  }

  TestFolder folder;
  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(ConfigManagerTest, ReadsEveryValue) {
  Write("config/game.json",
        R"({"resType": 2, "luaType": 4, "luaEncrypt": 1, "frameRate": 30, "designWidth": 1280,
      "designHeight": 720, "winWidth": 800, "winHeight": 600, "fullscreen": 1, "showLog": 1, "debugLua": 1,
      "markFlag": 1, "luaTrace": 1, "appVersion": "1.2.3", "mini_game_id": 7, "masterTextureLimit": 2})");
  Boot();
  EXPECT_EQ(ConfigManager::ResType(), ResEnum::AB);
  EXPECT_EQ(ConfigManager::LuaType(), LuaEnum::LUAJITAB);
  EXPECT_TRUE(ConfigManager::LuaEncrypt());
  EXPECT_EQ(ConfigManager::FrameRate(), 30);
  EXPECT_EQ(ConfigManager::DesignWidth(), 1280);
  EXPECT_EQ(ConfigManager::DesignHeight(), 720);
  EXPECT_EQ(ConfigManager::WinWidth(), 800);
  EXPECT_EQ(ConfigManager::WinHeight(), 600);
  EXPECT_EQ(ConfigManager::Fullscreen(), 1);
  EXPECT_EQ(ConfigManager::ShowLog(), 1);
  EXPECT_TRUE(ConfigManager::DebugLua());
  EXPECT_TRUE(ConfigManager::MarkFlag());
  EXPECT_TRUE(ConfigManager::LuaTrace());
  EXPECT_EQ(ConfigManager::GameJsonAppVer(), "1.2.3");
  EXPECT_EQ(ConfigManager::MiniGameId(), 7);
  EXPECT_EQ(ConfigManager::MasterTextureLimit(), 2);
  EXPECT_THAT(ConfigManager::GetConfigStr(), testing::Optional(HasSubstr("1.2.3")));
  // Drops the kept text of the file, after which GetConfigStr has nothing to return.
  ConfigManager::RemoveConfigStr();
  EXPECT_EQ(ConfigManager::GetConfigStr(), std::nullopt);
}

TEST_F(ConfigManagerTest, DefaultsSwitchesAndMarkers) {
  // For these switches 2 means off, so a test for non-zero would read them wrongly; the record
  // still holds the raw 2. Both showLog and debugLua are 0 here so that the marker files alone can
  // turn them on.
  Write("config/game.json",
        R"({"luaEncrypt": 2, "markFlag": 2, "luaTrace": 2, "showLog": 0, "debugLua": 0})");
  // The marker files are empty because their presence is what counts, not their content.
  Write("logs/game.log", "");
  Write("LuaScript/Base/Base.lua", "");
  Boot();
  // The design size is absent from the file, so a file that parses without it gives 1334 by 750.
  EXPECT_EQ(ConfigManager::DesignWidth(), 1334);
  EXPECT_EQ(ConfigManager::DesignHeight(), 750);
  EXPECT_FALSE(ConfigManager::LuaEncrypt());
  EXPECT_FALSE(ConfigManager::MarkFlag());
  EXPECT_FALSE(ConfigManager::LuaTrace());
  EXPECT_EQ(ConfigManager::GameConfigRecord().luaTrace, 2);
  EXPECT_EQ(ConfigManager::ShowLog(), 1) << "forced by logs/game.log";
  EXPECT_TRUE(ConfigManager::DebugLua()) << "forced by LuaScript/Base/Base.lua";

  ConfigManager::SetIgnoreVersion(true);
  EXPECT_FALSE(ConfigManager::IgnoreVersion());
  ConfigManager::SetFristSetup(true);
  EXPECT_TRUE(ConfigManager::IsFristSetup());
}

TEST_F(ConfigManagerTest, PlainBeatsScrambledAndTheDevelopmentCopyBeatsBoth) {
  std::string scrambled = R"({"appVersion": "scrambled"})";
  std::reverse(scrambled.begin(), scrambled.end());
  Write("config/game.bytes", scrambled);
  Boot();
  EXPECT_EQ(ConfigManager::GameJsonAppVer(), "scrambled");

  Write("config/game.json", R"({"appVersion": "plain"})");
  // The scrambled file is still there, so this reload shows which of the two wins, not just that
  // the new one can be read.
  ConfigManager::InitGameConfig();
  EXPECT_EQ(ConfigManager::GameJsonAppVer(), "plain");

  Write("TextAssets/Config/Game.json", R"({"appVersion": "development"})");
  ConfigManager::InitGameConfig();
  EXPECT_EQ(ConfigManager::GameJsonAppVer(), "development");
}

TEST_F(ConfigManagerTest, UnusableFilesAreErrorsThatNameTheFaultNotTheTextAndKeepTheDefaults) {
  struct Case {
    std::optional<std::string> text;
    std::string error;
  };
  // The third text is 14 bytes long and breaks off after the comma, so the parser fails at byte
  // 15, one past the end. The fourth is valid JSON of 6 bytes but an array, which is refused as
  // well.
  const Case cases[] = {{std::nullopt, "[Log] wrong game config path:"},
                        {"", "[Log] wrong game config path:"},
                        {"{\"resType\": 2,", "game.json: 14 bytes that are not JSON (unreadable at byte 15)"},
                        {"[1, 2]", "game.json: 6 bytes of JSON whose value is of type array, not an object"}};
  for (const Case& c : cases) {
    // Each case starts from fresh globals and an empty log, so an error from the case before
    // cannot satisfy the check. The listener from SetUp stays in place through the reset.
    ResetGlobals();
    log.clear();
    // Removing the folder is what makes the first case one without a file.
    std::filesystem::remove_all(folder.path() / "config");
    if (c.text) Write("config/game.json", *c.text);
    Boot();
    EXPECT_THAT(log, Contains(HasSubstr(c.error))) << c.error;
    // An empty text is contained in every string, so the check below would fail for it, and a
    // missing text cannot be dereferenced.
    if (c.text && !c.text->empty()) {
      EXPECT_THAT(log, Not(Contains(HasSubstr(*c.text))));
    }
    EXPECT_TRUE(engine::Application::startFailed());
    // After a failed load the width is 0 and not 1334, as that default belongs to a file that
    // could be parsed.
    EXPECT_EQ(ConfigManager::DesignWidth(), 0);
    EXPECT_EQ(ConfigManager::ResType(), ResEnum{0});
  }
}

TEST_F(ConfigManagerTest, NoSourceIsAWarningToo) {
  // Boot is left out on purpose, so the manager starts without a source and must report it instead
  // of crashing.
  ConfigManager::Instance();
  EXPECT_THAT(log, Contains(HasSubstr("wrong game config path")));
}

}  // namespace
}  // namespace ormo::core
