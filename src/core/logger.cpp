#include "core/logger.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "core/timing/local_time.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/stack_trace.h"

namespace ormo::core {
namespace {

constexpr int kFlagCount = 7;

struct PendingConsoleRecord {
  LogLevel level;
  std::string text;
  std::string color;
};

struct LoggerState {
  // normal, warning, error, sys, colour, script trace, in-game console
  std::array<std::atomic<bool>, kFlagCount> flags{false, false, true, true, true, true, true};
  LogRecord record;

  std::mutex folder_mutex;
  std::filesystem::path folder;

  std::mutex console_mutex;
  LogConsole* console = nullptr;
  std::thread::id console_thread;
  std::deque<PendingConsoleRecord> console_backlog;

  std::atomic<bool> has_folder = false;  // set once a folder is known, so that records stop looking

  // What scripts see as class-wide fields; the main thread alone touches them, through the binding.
  TextBuilder scratch;
  std::optional<std::string> trace_file;
};

Global<LoggerState> state;

bool Enabled(LogFlag flag) { return flag; }

std::string_view Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Normal:
      return "[INFO：";
    case LogLevel::Warning:
      return "[WARN：";
    case LogLevel::Error:
      return "[ERROR：";
    case LogLevel::Sys:
      return "[SYS：";
    case LogLevel::Color:
      return "[COLOR：";
  }
  return "[INFO：";
}

engine::LogLevel EngineLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return engine::LogLevel::Warning;
    case LogLevel::Error:
      return engine::LogLevel::Error;
    default:
      return engine::LogLevel::Info;
  }
}

// Hands the record to the in-game console: at once on its own thread, else through the backlog.
void ToConsole(LogLevel level, std::string_view text, std::string_view color) {
  LoggerState& s = *state;
  LogConsole* console = nullptr;
  {
    const std::lock_guard lock(s.console_mutex);
    if (!s.console) return;
    if (s.console_thread != std::this_thread::get_id()) {
      if (s.console_backlog.size() >= Logger::kConsoleBacklog) s.console_backlog.pop_front();
      s.console_backlog.push_back({level, std::string(text), std::string(color)});
      return;
    }
    console = s.console;
  }
  // Called outside the lock: the console may log, and only its own thread detaches it.
  switch (level) {
    case LogLevel::Normal:
      console->TextOutNormal(text);
      break;
    case LogLevel::Warning:
      console->TextOutWarning(text);
      break;
    case LogLevel::Error:
      console->TextOutError(text);
      break;
    case LogLevel::Sys:
      console->TextOutSys(text);
      break;
    case LogLevel::Color:
      console->TextOutColor(text, color);
      break;
  }
}

// The order of work of every level: engine console, file record, stack record, in-game console.
// Until the boot names a folder, the application's persistent data folder serves once it is known.
void FindFolder() {
  if (state->has_folder.load(std::memory_order_relaxed)) return;
  const std::string persistent = engine::Application::persistentDataPath();
  if (!persistent.empty()) Logger::SetDataFolder(persistent);
}

void Emit(LogLevel level, std::string_view msg, bool stack_info, bool to_console,
          std::string_view color = {}) {
  FindFolder();
  if (level == LogLevel::Color) {
    fmt::memory_buffer colored;
    fmt::format_to(std::back_inserter(colored), "<color={}>{}</color>", color, msg);
    engine::Log::Console(engine::LogLevel::Info, std::string_view(colored.data(), colored.size()));
  } else {
    engine::Log::Console(EngineLevel(level), msg);
  }
  state->record.Write(level, msg, stack_info ? Logger::StackText() : std::string());
  if (to_console && Logger::LOG_TO_CONSOLE_VIEW) ToConsole(level, msg, color);
}

// The engine layer's records become the logger's own, under its switches. Engine errors carry no stack
// record: where a script failed, the record's text holds its traceback already.
bool FromEngine(engine::LogLevel level, std::string_view text) {
  switch (level) {
    case engine::LogLevel::Error:
      if (!Enabled(Logger::ENABLE_ERROR)) return false;
      Emit(LogLevel::Error, text, false, true);
      return true;
    case engine::LogLevel::Warning:
      if (!Enabled(Logger::ENABLE_WARNING)) return false;
      Emit(LogLevel::Warning, text, false, true);
      return true;
    case engine::LogLevel::Info:
      if (!Enabled(Logger::ENABLE_NORMAL)) return false;
      Emit(LogLevel::Normal, text, false, true);
      return true;
  }
  return false;
}

const bool kSinkInstalled = (engine::Log::SetSink(&FromEngine), true);

}  // namespace

// --- LogFlag ---

LogFlag::operator bool() const { return state->flags[index_].load(std::memory_order_relaxed); }

const LogFlag& LogFlag::operator=(bool on) const {
  state->flags[index_].store(on, std::memory_order_relaxed);
  return *this;
}

// --- LogRecord ---

LogRecord::~LogRecord() { Dispose(); }

bool LogRecord::Init(const std::filesystem::path& data_folder) {
  const std::lock_guard lock(mutex_);
  if (file_) return true;
  const std::filesystem::path folder = data_folder / "logs";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    // Straight to the console: the file that failed is where the logger would put it.
    engine::Log::Console(engine::LogLevel::Warning,
                         fmt::format("The log folder {} cannot be created ({}); logging to the console only.",
                                     folder.string(), error.message()));
    return false;
  }
  const std::filesystem::path path = folder / ("log_" + LocalTime::Format("yyyy-MM-dd-HH-mm-ss") + ".log");
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) {
    engine::Log::Console(engine::LogLevel::Warning,
                         fmt::format("The log file {} cannot be opened ({}); logging to the console only.",
                                     path.string(), std::strerror(errno)));
    return false;
  }
  path_ = path;
  return true;
}

void LogRecord::Log(std::string_view msg) { Write(LogLevel::Normal, msg); }
void LogRecord::LogError(std::string_view msg) { Write(LogLevel::Error, msg); }
void LogRecord::LogWarn(std::string_view msg) { Write(LogLevel::Warning, msg); }
void LogRecord::LogSys(std::string_view msg) { Write(LogLevel::Sys, msg); }
void LogRecord::LogColor(std::string_view msg) { Write(LogLevel::Color, msg); }

void LogRecord::Dispose() {
  const std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

void LogRecord::Write(LogLevel level, std::string_view msg, std::string_view stack) {
  const std::lock_guard lock(mutex_);
  if (!file_) return;
  WriteLocked(level, msg);
  if (!stack.empty()) WriteLocked(level, stack);
}

void LogRecord::WriteLocked(LogLevel level, std::string_view msg) {
  fmt::memory_buffer line;
  line.append(Tag(level));
  LocalTime::AppendTo(line, LocalTime::Now(), "HH:mm:ss");
  fmt::format_to(std::back_inserter(line), "]{}\r\n", msg);
  // A failed write leaves the file as it is; the next record tries again.
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

bool LogRecord::is_open() const {
  const std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

std::filesystem::path LogRecord::path() const {
  const std::lock_guard lock(mutex_);
  return path_;
}

// --- Logger ---

void Logger::Log(std::string_view msg) {
  if (!Enabled(ENABLE_NORMAL)) return;
  Emit(LogLevel::Normal, msg, false, true);
}

void Logger::Log(std::span<const std::string> logs) {
  if (logs.empty() || !Enabled(ENABLE_NORMAL)) return;
  // A builder per call: worker threads log this way while scripts hold the class-wide one.
  std::string joined;
  joined.reserve(TextBuilder::kInitialCapacity);
  for (const std::string& part : logs) joined += part;
  Log(joined);
}

void Logger::LogWarn(std::string_view msg) {
  if (!Enabled(ENABLE_WARNING)) return;
  Emit(LogLevel::Warning, msg, false, true);
}

void Logger::LogError(std::string_view msg, bool bStackInfo, bool bNoLogToConsole) {
  if (!Enabled(ENABLE_ERROR)) return;
  Emit(LogLevel::Error, msg, bStackInfo, !bNoLogToConsole);
}

void Logger::LogError(std::string_view msg, const std::exception& ex) {
  if (!Enabled(ENABLE_ERROR)) return;
  LogError(fmt::format("{}\nError: {}\n{}", msg, ex.what(), StackText()), false, false);
}

void Logger::LogSys(std::string_view msg, bool bStackInfo) {
  if (!Enabled(ENABLE_SYS)) return;
  Emit(LogLevel::Sys, msg, bStackInfo, true);
}

void Logger::LogColor(std::string_view msg, std::string_view strColor, bool bStackInfo) {
  if (!Enabled(ENABLE_COLOR)) return;
  Emit(LogLevel::Color, msg, bStackInfo, true, strColor);
}

void Logger::LogLuaTrace(std::string_view /*msg*/) {
  // Only desktop players keep a script trace file; on the device platforms the trace goes nowhere.
}

void Logger::SetShowLog(bool show, bool luatrace) {
  ENABLE_NORMAL = show;
  ENABLE_WARNING = show;
  ENABLE_COLOR = show;
  LOG_TO_CONSOLE_VIEW = show;
  ENABLE_ERROR = true;
  ENABLE_SYS = true;
  engine::Log::SetEnabled(show);
  ENABLE_LUATRACE = luatrace;
}

void Logger::Init(bool init) {
  if (!init) return;
  const std::filesystem::path folder = DataFolder();
  if (!folder.empty()) state->record.Init(folder);
}

void Logger::SetDataFolder(const std::filesystem::path& folder) {
  LoggerState& s = *state;
  s.has_folder = !folder.empty();
  {
    const std::lock_guard lock(s.folder_mutex);
    if (s.folder != folder) {
      s.folder = folder;
      s.record.Dispose();
    }
  }
  s.record.Init(folder);
}

std::filesystem::path Logger::DataFolder() {
  LoggerState& s = *state;
  const std::lock_guard lock(s.folder_mutex);
  return s.folder;
}

LogRecord& Logger::ms_kRec() { return state->record; }

TextBuilder& Logger::ms_sbTmp0() { return state->scratch; }
void Logger::SetScratchBuilder(const TextBuilder& builder) { state->scratch = builder; }

std::optional<std::string> Logger::m_luaFile() { return state->trace_file; }
void Logger::SetLuaFile(std::optional<std::string> path) { state->trace_file = std::move(path); }

void Logger::AttachConsole(LogConsole* console) {
  LoggerState& s = *state;
  const std::lock_guard lock(s.console_mutex);
  s.console = console;
  s.console_thread = std::this_thread::get_id();
  s.console_backlog.clear();
}

void Logger::DetachConsole(LogConsole* console) {
  LoggerState& s = *state;
  const std::lock_guard lock(s.console_mutex);
  if (s.console != console) return;
  s.console = nullptr;
  s.console_backlog.clear();
}

void Logger::DrainConsole() {
  LoggerState& s = *state;
  std::deque<PendingConsoleRecord> backlog;
  {
    const std::lock_guard lock(s.console_mutex);
    if (!s.console || s.console_thread != std::this_thread::get_id()) return;
    backlog.swap(s.console_backlog);
  }
  for (const PendingConsoleRecord& record : backlog) ToConsole(record.level, record.text, record.color);
}

// Where a script is running, its traceback says where the record comes from; the native frames below it are
// the binding's own and say nothing more.
std::string Logger::StackText() {
  std::string script = engine::StackTrace::Script();
  return script.empty() ? engine::StackTrace::Current(1) : script;
}

}  // namespace ormo::core
