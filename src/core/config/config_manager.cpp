/*
 * Loads the game configuration through the installed source, parses the JSON into a record and
 * copies its values into one shared state. InitGameConfig drives this: it asks the source for the
 * path, picks the plain or the encrypted reader, and stores values only after the whole text has
 * parsed. The static getters then answer from that state without touching the file again. A load
 * that yields no usable text marks the start as failed, which the runner turns into exit status 1.
 */
#include "core/config/config_manager.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/logger.h"
#include "core/text/json_util.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"

namespace ormo::core {
namespace {

// The getters read these fields, not the record. Some are narrowed on the way in: luaEncrypt,
// debugLua and markFlag become bool here, while luaTrace stays an int and is compared in its
// getter. Until a load succeeds the defaults stand, so even the design size reads 0.
struct ConfigState {
  std::shared_ptr<GameConfigSource> source;
  GameConfig record;
  std::optional<std::string> configStr;

  int resType = 0;
  int luaType = 0;
  bool luaEncrypt = false;
  int winWidth = 0;
  int winHeight = 0;
  int fullscreen = 0;
  int showLog = 0;
  bool debugLua = false;
  bool markFlag = false;
  int luaTrace = 0;
  std::string appVersion;
  int frameRate = 0;
  int miniGameId = 0;
  int masterTextureLimit = 0;
  int designWidth = 0;
  int designHeight = 0;
  bool fristSetup = false;
};

// The one instance behind all the static methods; the source, the record and the kept text live
// and are reset together.
Global<ConfigState> state;

// A number of the object, or 0 when it is missing or not a number.
int IntOf(const Json& json, const char* key) {
  // JSON booleans and strings are not numbers, so true and "1" both give 0, and a switch written
  // that way reads as off. A fraction is cut towards zero: 2.9 gives 2.
  const auto found = json.find(key);
  if (found == json.end() || !found->is_number()) return 0;
  return found->is_number_float() ? static_cast<int>(found->get<double>()) : found->get<int>();
}

// What is wrong with a configuration text that parses to nothing, without its content.
std::string ConfigFault(const std::string& text) {
  // Parses a second time, now with exceptions on, because the quiet parse in GameConfig::Parse
  // does not say where it stopped. For the text [1,2] the answer is "5 bytes of JSON whose value
  // is of type array, not an object".
  try {
    const Json parsed = Json::parse(text);
    return fmt::format("{} bytes of JSON whose value is of type {}, not an object", text.size(),
                       parsed.type_name());
  } catch (const Json::parse_error& error) {
    return fmt::format("{} bytes that are not JSON (unreadable at byte {})", text.size(), error.byte);
  }
}

// The error_code overload does not throw on a file system error; a path that cannot be examined
// counts as absent.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

std::optional<GameConfig> GameConfig::Parse(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  // Valid JSON of another kind, such as an array, is turned down by the same check.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  GameConfig config;
  config.resType = IntOf(json, "resType");
  config.luaType = IntOf(json, "luaType");
  config.luaEncrypt = IntOf(json, "luaEncrypt");
  config.frameRate = IntOf(json, "frameRate");
  config.designWidth = IntOf(json, "designWidth");
  config.designHeight = IntOf(json, "designHeight");
  config.winWidth = IntOf(json, "winWidth");
  config.winHeight = IntOf(json, "winHeight");
  config.fullscreen = IntOf(json, "fullscreen");
  config.showLog = IntOf(json, "showLog");
  config.debugLua = IntOf(json, "debugLua");
  config.markFlag = IntOf(json, "markFlag");
  config.luaTrace = IntOf(json, "luaTrace");
  // Only a string is taken: a version written as the number 1.2 leaves appVersion empty, as if the
  // key were missing.
  if (const auto version = json.find("appVersion"); version != json.end() && version->is_string()) {
    config.appVersion = version->get<std::string>();
  }
  config.mini_game_id = IntOf(json, "mini_game_id");
  config.masterTextureLimit = IntOf(json, "masterTextureLimit");
  // A key that is not a string is treated as not set. It stays in the record and gets no field of
  // its own in the shared state.
  if (const auto key = json.find("wireKey"); key != json.end() && key->is_string()) {
    config.wireKey = key->get<std::string>();
  }
  return config;
}

// Takes effect at the next InitGameConfig; it loads nothing itself.
void ConfigManager::SetSource(std::shared_ptr<GameConfigSource> source) { state->source = std::move(source); }

void ConfigManager::InitGameConfig() {
  ConfigState& s = *state;
  // The local copy keeps the source alive for the whole call, even if SetSource replaces it
  // meanwhile.
  const std::shared_ptr<GameConfigSource> source = s.source;
  std::string path;
  // A source that cannot find or read the file counts as no file.
  try {
    // With no source installed the path is empty and no text is read, so the call ends in the
    // failure branch below.
    path = source ? source->GetGameConfigPath() : std::string();
    Logger::Log("[Log]the config path:" + path);
    // The path alone picks the reader: config.bytes goes to ReadEncryptText, config.json to
    // ReadText.
    if (source && path.find(".bytes") != std::string::npos) {
      s.configStr = source->ReadEncryptText(path);
      Logger::Log("[Log]the config is encrypt");
    } else {
      s.configStr = source ? source->ReadText(path) : std::nullopt;
      Logger::Log("[Log]the config is not encrypt");
    }
  } catch (const std::exception& error) {
    // Drops text kept from an earlier load; otherwise, after a throw, it would be parsed below as
    // if it had just been read.
    s.configStr.reset();
    Logger::LogError(fmt::format("[Log] the config cannot be read: {}", error.what()), false, false);
  }
  // Without its configuration the client cannot start as packaged: an error, and the run ends with status 1.
  if (!s.configStr || s.configStr->empty()) {
    Logger::LogError("[Log] wrong game config path:" + path, false, false);
    engine::Application::MarkStartFailed();
    return;
  }
  // Parsed into a local first, so a failure leaves the values of an earlier load untouched.
  const std::optional<GameConfig> config = GameConfig::Parse(*s.configStr);
  if (!config) {
    // The text is not shown: a damaged or wrongly unwrapped file is bytes nobody can read.
    Logger::LogError(fmt::format("[Log] the config init fail:{}: {}", path, ConfigFault(*s.configStr)), false,
                     false);
    engine::Application::MarkStartFailed();
    return;
  }

  // The source cannot be null here, since text is read only when there is one.
  const std::string persistent = source->GetPersistentDataPath();
  s.record = *config;
  s.resType = config->resType;
  s.luaType = config->luaType;
  // Only exactly 1 switches this on; 2 counts as off. debugLua and markFlag follow the same rule.
  s.luaEncrypt = config->luaEncrypt == 1;
  s.winWidth = config->winWidth;
  s.winHeight = config->winHeight;
  s.fullscreen = config->fullscreen;
  // The log file's presence forces 1 even over a configured 0. The slash is added here, whereas
  // GetTestLuaPath below already ends in one.
  s.showLog = Exists(persistent + "/logs/game.log") ? 1 : config->showLog;
  s.debugLua = config->debugLua == 1 || Exists(source->GetTestLuaPath() + "Base/Base.lua");
  s.markFlag = config->markFlag == 1;
  s.luaTrace = config->luaTrace;
  s.appVersion = config->appVersion;
  s.frameRate = config->frameRate;
  s.miniGameId = config->mini_game_id;
  s.masterTextureLimit = config->masterTextureLimit;
  // Width and height fall back separately: a configured width of 1920 with no height gives 1920 by
  // 750. The record keeps the 0.
  s.designWidth = config->designWidth == 0 ? kDefaultDesignWidth : config->designWidth;
  s.designHeight = config->designHeight == 0 ? kDefaultDesignHeight : config->designHeight;
}

// Plain casts without a range check. Before a load resType is 0, which matches no named ResEnum
// value, while a luaType of 0 is NONE.
ResEnum ConfigManager::ResType() { return static_cast<ResEnum>(state->resType); }
LuaEnum ConfigManager::LuaType() { return static_cast<LuaEnum>(state->luaType); }
bool ConfigManager::LuaEncrypt() { return state->luaEncrypt; }
int ConfigManager::FrameRate() { return state->frameRate; }
int ConfigManager::WinWidth() { return state->winWidth; }
int ConfigManager::WinHeight() { return state->winHeight; }
int ConfigManager::DesignWidth() { return state->designWidth; }
int ConfigManager::DesignHeight() { return state->designHeight; }
int ConfigManager::Fullscreen() { return state->fullscreen; }
bool ConfigManager::DebugLua() { return state->debugLua; }
int ConfigManager::ShowLog() { return state->showLog; }
bool ConfigManager::LuaTrace() { return state->luaTrace == 1; }
std::string ConfigManager::GameJsonAppVer() { return state->appVersion; }
int ConfigManager::MiniGameId() { return state->miniGameId; }
int ConfigManager::MasterTextureLimit() { return state->masterTextureLimit; }
bool ConfigManager::MarkFlag() { return state->markFlag; }
// InitGameConfig does not write this flag, so it survives a reload.
bool ConfigManager::IsFristSetup() { return state->fristSetup; }
void ConfigManager::SetFristSetup(bool value) { state->fristSetup = value; }
// A reference to the live record: edits through it last until the next successful InitGameConfig
// overwrites them.
GameConfig& ConfigManager::GameConfigRecord() { return state->record; }
std::optional<std::string> ConfigManager::GetConfigStr() { return state->configStr; }
// GetConfigStr then answers nothing until InitGameConfig reads text again; the parsed values stay.
void ConfigManager::RemoveConfigStr() { state->configStr.reset(); }

}  // namespace ormo::core
