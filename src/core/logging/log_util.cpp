/*
 * Writes text logs into the "logs" folder under the persistent data path: template, bundle and
 * asset paths with the role level at which they were recorded, and files whose content the caller
 * supplies. LogTemplate, LogAB and MissAB write a path the first time it appears and flush at
 * once. LogAsset instead collects paths in memory, merged with the log of earlier runs, until
 * SaveAssetLog rewrites that file. The calls share one state object; markFlag gates the recording
 * calls and writeLog gates File and FileParts. A file that cannot be created or written raises
 * Error.
 */
#include "core/logging/log_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/timing/local_time.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/application.h"

namespace ormo::core {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kAssetLog = "AssetLog.txt";

// One line log: its file, opened at the first record, and the paths it holds.
struct LineLog {
  std::unique_ptr<std::ofstream> writer;
  std::set<std::string> seen;
};

struct LogUtilState {
  LineLog templates, bundles, missing;
  bool assetLoaded = false;
  bool assetSaved = false;
  std::vector<std::pair<std::string, int>> assets;  // in order of first record
  // Maps a path to its position in assets. Entries are not removed or reordered, so a position
  // stays valid.
  std::map<std::string, std::size_t, std::less<>> assetIndex;
  bool writeLog = true;
  bool markFlag = true;
  int roleLv = 0;
  // Set by each SetRoleLv, even to the same level, and cleared when LogAB writes its heading.
  bool newLv = true;
  // The highest level LogTemplate has written as a heading; -1 lets level 0 get one too.
  int preLv = -1;
  std::string logPath;
};

Global<LogUtilState> state;

// A name the scripts give stays inside the log folder: no absolute path, no ".." part.
bool StaysInFolder(const std::string& name) {
  // The test goes by path parts, not text: "a..b.txt" passes, while "sub/../x.txt" is refused
  // although it would resolve inside the folder. An embedded NUL is refused because the system
  // would end the file name there.
  const fs::path relative(name);
  if (name.empty() || relative.is_absolute() || name.find('\0') != std::string::npos) return false;
  return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

std::unique_ptr<std::ofstream> Create(const std::string& name) {
  if (!StaysInFolder(name)) throw Error("The log name '{}' would leave the log folder", name);
  fs::create_directories(LogUtil::LogPath());
  const std::string path = LogUtil::LogPath() + name;
  // Truncates, so an existing file of the same name loses its content.
  auto writer = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*writer) throw Error("The log '{}' cannot be created: {}", path, std::strerror(errno));
  return writer;
}

void WriteLine(std::ofstream& writer, std::string_view line) {
  writer << line << '\n';
  writer.flush();
  if (!writer) throw Error("A usage log cannot be written: {}", std::strerror(errno));
}

// Opens the log at its first record; answers whether the path is new.
bool Admit(LineLog& log, const std::string& path, const std::string& file_name) {
  // Callers build file_name with the current time on each call, but it counts only here, so the
  // name carries the time of the first record.
  if (!log.writer) log.writer = Create(file_name);
  return log.seen.insert(path).second;
}

// The whole text must be one int: "12" and "-1" pass, while "", "12a", "+5" and a number too large
// for int give nullopt.
std::optional<int> Level(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Keeps the lowest level seen for a path, in the place where it first appeared: levels 7, 3 and 9
// in turn leave 3.
void RecordAsset(LogUtilState& s, const std::string& path, int level) {
  const auto found = s.assetIndex.find(path);
  if (found == s.assetIndex.end()) {
    s.assetIndex.emplace(path, s.assets.size());
    s.assets.emplace_back(path, level);
  } else if (level < s.assets[found->second].second) {
    s.assets[found->second].second = level;
  }
}

// The earlier runs' asset log: lines "level#path"; others are dropped.
void LoadAssetLog(LogUtilState& s) {
  // On a first run there is no file; getline then fails at once and nothing is loaded.
  std::ifstream in(LogUtil::LogPath() + std::string(kAssetLog), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    // Exactly one '#' is accepted: "3#ui/a" gives level 3 and path "ui/a", while "3#a#b" is
    // skipped.
    if (hash == std::string::npos || line.find('#', hash + 1) != std::string::npos) continue;
    if (const std::optional<int> level = Level(std::string_view(line).substr(0, hash))) {
      RecordAsset(s, line.substr(hash + 1), *level);
    }
  }
}

}  // namespace

void LogUtil::SetRoleLv(int lv) {
  state->roleLv = lv;
  state->newLv = true;
}

int LogUtil::RoleLevel() { return state->roleLv; }

std::string LogUtil::LogPath() {
  LogUtilState& s = *state;
  // The persistent data folder: the installed package beneath the data path is read-only.
  if (s.logPath.empty()) s.logPath = engine::Application::persistentDataPath() + "/logs/";
  return s.logPath;
}

bool LogUtil::markFlag() { return state->markFlag; }
void LogUtil::SetMarkFlag(bool on) { state->markFlag = on; }
bool LogUtil::writeLog() { return state->writeLog; }
void LogUtil::SetWriteLog(bool on) { state->writeLog = on; }

void LogUtil::LogTemplate(const std::string& templatePath) {
  LogUtilState& s = *state;
  if (!s.markFlag) return;
  if (!Admit(s.templates, templatePath, "TemplateLog-" + LocalTime::Format("MM-dd-HH-mm-ss") + ".txt"))
    return;
  // A "#level" heading is written only when the level has risen since the last one, and just
  // before a new path. New paths at levels 0, 5 and 3 give "#0", "#5" and no third heading, so the
  // last path stands under "#5".
  if (s.preLv < s.roleLv) {
    s.preLv = s.roleLv;
    WriteLine(*s.templates.writer, fmt::format("#{}", s.roleLv));
  }
  WriteLine(*s.templates.writer, templatePath);
}

void LogUtil::LogAB(const std::string& abPath) {
  LogUtilState& s = *state;
  if (!s.markFlag) return;
  if (!Admit(s.bundles, abPath, "ABLog-" + LocalTime::Format("MM-dd-hh-mm-ss") + ".txt")) return;
  // Unlike LogTemplate, a drop in level gets a heading too, since SetRoleLv raises newLv whatever
  // the value. The heading waits for the next new path.
  if (s.newLv) {
    s.newLv = false;
    WriteLine(*s.bundles.writer, fmt::format("#{}", s.roleLv));
  }
  WriteLine(*s.bundles.writer, abPath);
}

void LogUtil::MissAB(const std::string& abPath) {
  LogUtilState& s = *state;
  if (!s.markFlag) return;
  if (!Admit(s.missing, abPath, "ABLog-Miss-" + LocalTime::Format("MM-dd-hh-mm-ss") + ".txt")) return;
  // Each missing path gets its own heading, so every entry here is a pair of lines.
  WriteLine(*s.missing.writer, fmt::format("#{}", s.roleLv));
  WriteLine(*s.missing.writer, abPath);
}

void LogUtil::LogAsset(const std::string& assetPath) {
  LogUtilState& s = *state;
  if (!s.markFlag) return;
  if (!s.assetLoaded) {
    // Loaded before the first record, so that lower levels from earlier runs are kept and
    // SaveAssetLog can rewrite the file without losing their paths.
    LoadAssetLog(s);
    s.assetLoaded = true;
  }
  RecordAsset(s, assetPath, s.roleLv);
}

void LogUtil::SaveAssetLog() {
  LogUtilState& s = *state;
  // Without a LogAsset call the old entries were never loaded, and saving would replace the file
  // with an empty one. The save happens once; assets recorded after it stay in memory.
  if (!s.assetLoaded || s.assetSaved) return;
  s.assetSaved = true;
  std::unique_ptr<std::ofstream> writer = Create(std::string(kAssetLog));
  for (const auto& [path, level] : s.assets) *writer << level << '#' << path << '\n';
  writer->flush();
  if (!*writer) throw Error("The asset log cannot be written: {}", std::strerror(errno));
}

void LogUtil::File(const std::string& filename, const std::string& content) {
  if (!state->writeLog) return;
  std::unique_ptr<std::ofstream> writer = Create(filename);
  *writer << content;
  writer->flush();
  if (!*writer) throw Error("'{}' cannot be written: {}", filename, std::strerror(errno));
}

void LogUtil::FileParts(const std::string& filename, const std::vector<std::string>& content) {
  if (!state->writeLog) return;
  std::unique_ptr<std::ofstream> writer = Create(filename);
  // Parts are joined with no separator: "a" and "b" give "ab". An empty list still creates an
  // empty file.
  for (const std::string& part : content) *writer << part;
  writer->flush();
  if (!*writer) throw Error("'{}' cannot be written: {}", filename, std::strerror(errno));
}

}  // namespace ormo::core
