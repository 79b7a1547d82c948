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
    type.Field("resType", &GameConfig::resType);
    type.Field("luaType", &GameConfig::luaType);
    type.Field("luaEncrypt", &GameConfig::luaEncrypt);
    type.Field("frameRate", &GameConfig::frameRate);
    type.Field("designWidth", &GameConfig::designWidth);
    type.Field("designHeight", &GameConfig::designHeight);
    type.Field("winWidth", &GameConfig::winWidth);
    type.Field("winHeight", &GameConfig::winHeight);
    type.Field("fullscreen", &GameConfig::fullscreen);
    type.Field("showLog", &GameConfig::showLog);
    type.Field("debugLua", &GameConfig::debugLua);
    type.Field("markFlag", &GameConfig::markFlag);
    type.Field("luaTrace", &GameConfig::luaTrace);
    type.Field("appVersion", &GameConfig::appVersion);
    type.Field("mini_game_id", &GameConfig::mini_game_id);
    type.Field("masterTextureLimit", &GameConfig::masterTextureLimit);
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
    type.Nested("GameConfig", engine::of<GameConfig>);
    type.Enum("ResEnum", {{"RAW", ResEnum::RAW}, {"AB", ResEnum::AB}, {"RES", ResEnum::RES}});
    type.Enum("LuaEnum", {{"NONE", LuaEnum::NONE},
                          {"LUA", LuaEnum::LUA},
                          {"LUAJIT", LuaEnum::LUAJIT},
                          {"LUAAB", LuaEnum::LUAAB},
                          {"LUAJITAB", LuaEnum::LUAJITAB}});
    type.StaticProperty("Instance", &ConfigManager::Instance);
    type.StaticProperty("gameConfig", &ConfigManager::GameConfigRecord, &ConfigManager::SetGameConfigRecord);
    type.StaticProperty("ResType", &ConfigManager::ResType);
    type.StaticProperty("LuaType", &ConfigManager::LuaType);
    type.StaticProperty("LuaEncrypt", &ConfigManager::LuaEncrypt);
    type.StaticProperty("FrameRate", &ConfigManager::FrameRate);
    type.StaticProperty("WinWidth", &ConfigManager::WinWidth);
    type.StaticProperty("WinHeight", &ConfigManager::WinHeight);
    type.StaticProperty("DesignWidth", &ConfigManager::DesignWidth);
    type.StaticProperty("DesignHeight", &ConfigManager::DesignHeight);
    type.StaticProperty("Fullscreen", &ConfigManager::Fullscreen);
    type.StaticProperty("DebugLua", &ConfigManager::DebugLua);
    type.StaticProperty("ShowLog", &ConfigManager::ShowLog);
    type.StaticProperty("LuaTrace", &ConfigManager::LuaTrace);
    type.StaticProperty("GameJsonAppVer", &ConfigManager::GameJsonAppVer);
    type.StaticProperty("MiniGameId", &ConfigManager::MiniGameId);
    type.StaticProperty("MasterTextureLimit", &ConfigManager::MasterTextureLimit);
    type.StaticProperty("IsFristSetup", &ConfigManager::IsFristSetup);
    type.StaticProperty("IgnoreVersion", &ConfigManager::IgnoreVersion, &ConfigManager::SetIgnoreVersion);
    type.Static("MarkFlag", &ConfigManager::MarkFlag);
    type.Static("SetFristSetup", &ConfigManager::SetFristSetup);
    type.Static("GetConfigStr", &ConfigManager::GetConfigStr);
    type.Static("RemoveConfigStr", &ConfigManager::RemoveConfigStr);
    type.Static("InitGameConfig", &ConfigManager::InitGameConfig);
  }
};

}  // namespace ormo::core
