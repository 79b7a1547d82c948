// The packaged game configuration, read once when the app driver creates the manager, and two development
// switches forced by marker files in the data folder. Every value is class-wide and read through static
// getters by every layer and the scripts.
//
// Where the file lies and how a scrambled file is read belong to the resource layer, which installs a
// GameConfigSource before the manager is created. Values are written on the main thread during start-up
// and only read afterwards, from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/manager.h"
#include "engine/describe/class_info.h"

namespace ormo::core {

enum class ResEnum { RAW = 1, AB = 2, RES = 3 };
enum class LuaEnum { NONE = 0, LUA = 1, LUAJIT = 2, LUAAB = 3, LUAJITAB = 4 };

// The configuration file's record; missing keys read as 0 or empty.
struct GameConfig {
  int resType = 0;
  int luaType = 0;
  int luaEncrypt = 0;
  int frameRate = 0;
  int designWidth = 0;
  int designHeight = 0;
  int winWidth = 0;
  int winHeight = 0;
  int fullscreen = 0;
  int showLog = 0;
  int debugLua = 0;
  int markFlag = 0;
  int luaTrace = 0;
  std::string appVersion;
  int mini_game_id = 0;
  int masterTextureLimit = 0;
  // The key of encrypted game-server frames, when the package sets its own; never shown to scripts or logged.
  std::string wireKey;

  // Nothing when the text is not a JSON object.
  static std::optional<GameConfig> Parse(std::string_view text);

  static void Describe(auto& type) {
    type.Named("GameConfig");
    type.Field("resType", &GameConfig::resType,
               engine::Says("resource mode: 1 loose raw files, 2 asset bundles, 3 engine resources"));
    type.Field(
        "luaType", &GameConfig::luaType,
        engine::Says("script form: 0 none, 1 source, 2 byte code, 3 source archive, 4 byte-code archive"));
    type.Field("luaEncrypt", &GameConfig::luaEncrypt, engine::Says("1 when the script archive is scrambled"));
    type.Field("frameRate", &GameConfig::frameRate, engine::Says("the frame rate the client aims at"));
    type.Field("designWidth", &GameConfig::designWidth,
               engine::Says("the width the UI is laid out for, in pixels (0 gives 1334)"));
    type.Field("designHeight", &GameConfig::designHeight,
               engine::Says("the height the UI is laid out for, in pixels (0 gives 750)"));
    type.Field("winWidth", &GameConfig::winWidth, engine::Says("window width, for the scripts alone"));
    type.Field("winHeight", &GameConfig::winHeight, engine::Says("window height, for the scripts alone"));
    type.Field("fullscreen", &GameConfig::fullscreen,
               engine::Says("full-screen switch, for the scripts alone"));
    type.Field("showLog", &GameConfig::showLog,
               engine::Says("1 prints normal and warning records and shows the in-game console"));
    type.Field("debugLua", &GameConfig::debugLua, engine::Says("1 runs loose development scripts"));
    type.Field("markFlag", &GameConfig::markFlag, engine::Says("1 marks the asset usage logs"));
    type.Field("luaTrace", &GameConfig::luaTrace, engine::Says("script trace switch; only 1 turns it on"));
    type.Field("appVersion", &GameConfig::appVersion, engine::Says("the application version as packaged"));
    type.Field("mini_game_id", &GameConfig::mini_game_id,
               engine::Says("the id of the small first-download package"));
    type.Field("masterTextureLimit", &GameConfig::masterTextureLimit,
               engine::Says("mip levels dropped from every texture by the quality set-up"));
  }
};

// What the manager needs of the resource layer.
class GameConfigSource {
 public:
  virtual ~GameConfigSource() = default;
  // The development copy, else the packaged plain file, else the packaged scrambled one.
  virtual std::string GetGameConfigPath() = 0;
  virtual std::string GetPersistentDataPath() = 0;
  // The folder of loose development scripts (with a trailing "/").
  virtual std::string GetTestLuaPath() = 0;
  // The text of the file, or nothing when it cannot be read.
  virtual std::optional<std::string> ReadEncryptText(const std::string& path) = 0;
  virtual std::optional<std::string> ReadText(const std::string& path) = 0;
};

class ConfigManager : public BaseManager<ConfigManager> {
 public:
  static constexpr int kDefaultDesignWidth = 1334;
  static constexpr int kDefaultDesignHeight = 750;

  // Installed by the resource layer before the manager is created.
  static void SetSource(std::shared_ptr<GameConfigSource> source);

  void Init() override { InitGameConfig(); }
  void NewUpdate() override {}
  void Restart() override {}
  void Destroy() override {}

  // Reads the file again and overwrites the values; a missing, empty or malformed file leaves them as
  // they were, with a warning.
  static void InitGameConfig();

  static ResEnum ResType();
  static LuaEnum LuaType();
  static bool LuaEncrypt();
  static int FrameRate();
  static int WinWidth();
  static int WinHeight();
  static int DesignWidth();
  static int DesignHeight();
  static int Fullscreen();
  static bool DebugLua();
  static int ShowLog();
  static bool LuaTrace();
  static std::string GameJsonAppVer();
  static int MiniGameId();
  static int MasterTextureLimit();
  static bool MarkFlag();
  static bool IsFristSetup();
  static void SetFristSetup(bool value);

  // Update-folder lookups never ignore the version: reading gives false whatever was assigned.
  static bool IgnoreVersion() { return false; }
  static void SetIgnoreVersion(bool /*value*/) {}

  // The record as read, for the scripts; writable, but the getters above keep what start-up stored.
  static GameConfig& GameConfigRecord();
  static void SetGameConfigRecord(const GameConfig& record) { GameConfigRecord() = record; }

  static std::optional<std::string> GetConfigStr();
  static void RemoveConfigStr();

  static void Describe(auto& type) {
    type.Named("ConfigManager");
    type.Nested("GameConfig", engine::of<GameConfig>, engine::Says("the class of the configuration record"));
    type.Enum("ResEnum", {{"RAW", ResEnum::RAW}, {"AB", ResEnum::AB}, {"RES", ResEnum::RES}},
              engine::Says("resource modes"));
    type.Enum("LuaEnum",
              {{"NONE", LuaEnum::NONE},
               {"LUA", LuaEnum::LUA},
               {"LUAJIT", LuaEnum::LUAJIT},
               {"LUAAB", LuaEnum::LUAAB},
               {"LUAJITAB", LuaEnum::LUAJITAB}},
              engine::Says("script forms"));
    type.StaticProperty("Instance", &ConfigManager::Instance,
                        engine::Says("the one manager, made on first use"));
    type.StaticProperty(
        "gameConfig", &ConfigManager::GameConfigRecord, &ConfigManager::SetGameConfigRecord,
        engine::Says(
            "the configuration record as read; writable, but the getters keep what start-up stored"));
    type.StaticProperty("ResType", &ConfigManager::ResType,
                        engine::Says("the resource mode the package was configured with"));
    type.StaticProperty("LuaType", &ConfigManager::LuaType,
                        engine::Says("the script form the package was configured with"));
    type.StaticProperty("LuaEncrypt", &ConfigManager::LuaEncrypt,
                        engine::Says("true when the script archive is scrambled"));
    type.StaticProperty("FrameRate", &ConfigManager::FrameRate,
                        engine::Says("the configured target frame rate"));
    type.StaticProperty("WinWidth", &ConfigManager::WinWidth, engine::Says("the configured window width"));
    type.StaticProperty("WinHeight", &ConfigManager::WinHeight, engine::Says("the configured window height"));
    type.StaticProperty("DesignWidth", &ConfigManager::DesignWidth,
                        engine::Says("the UI design width (1334 unless configured)"));
    type.StaticProperty("DesignHeight", &ConfigManager::DesignHeight,
                        engine::Says("the UI design height (750 unless configured)"));
    type.StaticProperty("Fullscreen", &ConfigManager::Fullscreen,
                        engine::Says("the configured full-screen switch"));
    type.StaticProperty("DebugLua", &ConfigManager::DebugLua,
                        engine::Says("true when development scripts run, by configuration or marker file"));
    type.StaticProperty("ShowLog", &ConfigManager::ShowLog,
                        engine::Says("the log switch, 1 also when the data folder holds logs/game.log"));
    type.StaticProperty("LuaTrace", &ConfigManager::LuaTrace, engine::Says("true when luaTrace is 1"));
    type.StaticProperty("GameJsonAppVer", &ConfigManager::GameJsonAppVer,
                        engine::Says("the packaged application version"));
    type.StaticProperty("MiniGameId", &ConfigManager::MiniGameId,
                        engine::Says("the configured first-download package id"));
    type.StaticProperty("MasterTextureLimit", &ConfigManager::MasterTextureLimit,
                        engine::Says("the configured texture mip limit"));
    type.StaticProperty("IsFristSetup", &ConfigManager::IsFristSetup,
                        engine::Says("the scripts' own first-setup flag"));
    type.StaticProperty("IgnoreVersion", &ConfigManager::IgnoreVersion, &ConfigManager::SetIgnoreVersion,
                        engine::Says("always false: update lookups never ignore the version"));
    type.Static("MarkFlag", &ConfigManager::MarkFlag, engine::Says("", "true when markFlag is 1"));
    type.Static("SetFristSetup", &ConfigManager::SetFristSetup,
                engine::Says("value", "stores the flag that IsFristSetup gives back"));
    type.Static("GetConfigStr", &ConfigManager::GetConfigStr,
                engine::Says("", "the configuration text as read, or nil once dropped"));
    type.Static("RemoveConfigStr", &ConfigManager::RemoveConfigStr,
                engine::Says("", "drops the kept configuration text"));
    type.Static(
        "InitGameConfig", &ConfigManager::InitGameConfig,
        engine::Says(
            "",
            "reads the configuration file again; a missing or broken file keeps the values, with a warning"));
  }
};

}  // namespace ormo::core
