// The client's one logging facade: every layer and the scripts report through Logger.
//
// A record goes to the engine console (engine::Log), to the log file "<data>/logs/log_<start time>.log"
// and, when one is attached, to the in-game console. Five levels are switched by class-wide flags; a
// disabled level returns before any text is built.
//
// Any thread may log, at any time in the life of the process, before the data folder is known (the file
// record is then skipped) and after the client has shut down. File records are composed and written
// under one lock and flushed at once. The in-game console is UI: records logged on other threads wait in
// a bounded queue until its thread drains them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_builder.h"
#include "engine/describe/class_info.h"

namespace ormo::core {

enum class LogLevel { Normal, Warning, Error, Sys, Color };

// The file side of the logger.
class ILogRecord {
 public:
  virtual ~ILogRecord() = default;
  virtual void Log(std::string_view msg) = 0;
  virtual void LogError(std::string_view msg) = 0;
  virtual void LogWarn(std::string_view msg) = 0;
  virtual void LogSys(std::string_view msg) = 0;
  virtual void LogColor(std::string_view msg) = 0;
  virtual void Dispose() = 0;
};

// Writes "[TAG：HH:mm:ss]message\r\n" records to one log file per start, flushing each. Thread-safe.
class LogRecord final : public ILogRecord {
 public:
  LogRecord() = default;
  LogRecord(const LogRecord&) = delete;
  LogRecord& operator=(const LogRecord&) = delete;
  ~LogRecord() override;

  // Opens "<data_folder>/logs/log_yyyy-MM-dd-HH-mm-ss.log" for appending, unless a file is open. A
  // failure is reported on the engine log and leaves the sink silent; it answers false.
  bool Init(const std::filesystem::path& data_folder);

  void Log(std::string_view msg) override;
  void LogError(std::string_view msg) override;
  void LogWarn(std::string_view msg) override;
  void LogSys(std::string_view msg) override;
  void LogColor(std::string_view msg) override;
  void Dispose() override;

  static void Describe(auto& type) {
    type.Named("LogRecord");
    type.Method("Log", &LogRecord::Log, engine::Says("msg", "writes an information record to the log file"));
    type.Method("LogError", &LogRecord::LogError,
                engine::Says("msg", "writes an error record to the log file"));
    type.Method("LogWarn", &LogRecord::LogWarn,
                engine::Says("msg", "writes a warning record to the log file"));
    type.Method("LogSys", &LogRecord::LogSys, engine::Says("msg", "writes a system record to the log file"));
    type.Method(
        "LogColor", &LogRecord::LogColor,
        engine::Says("msg", "writes a coloured information record to the log file (without its colour)"));
    type.Method("Dispose", &LogRecord::Dispose, engine::Says("", "closes the log file"));
  }

  // Writes `msg` and then, when not empty, `stack` as a second record of the same level, with no other
  // record between them.
  void Write(LogLevel level, std::string_view msg, std::string_view stack = {});

  bool is_open() const;
  std::filesystem::path path() const;

 private:
  void WriteLocked(LogLevel level, std::string_view msg);

  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

// The in-game console as the logger sees it. Called on the thread that attached it.
class LogConsole {
 public:
  virtual ~LogConsole() = default;
  virtual void TextOutNormal(std::string_view text) = 0;
  virtual void TextOutWarning(std::string_view text) = 0;
  virtual void TextOutError(std::string_view text) = 0;
  virtual void TextOutSys(std::string_view text) = 0;
  virtual void TextOutColor(std::string_view text, std::string_view color) = 0;
};

// One of the logger's class-wide switches: reads and assigns like a bool, from any thread.
class LogFlag {
 public:
  constexpr explicit LogFlag(int index) : index_(index) {}
  operator bool() const;  // NOLINT(google-explicit-constructor): reads as the flag it names
  const LogFlag& operator=(bool on) const;

 private:
  int index_;
};

class Logger {
 public:
  static constexpr LogFlag ENABLE_NORMAL{0};
  static constexpr LogFlag ENABLE_WARNING{1};
  static constexpr LogFlag ENABLE_ERROR{2};
  static constexpr LogFlag ENABLE_SYS{3};
  static constexpr LogFlag ENABLE_COLOR{4};
  static constexpr LogFlag ENABLE_LUATRACE{5};
  static constexpr LogFlag LOG_TO_CONSOLE_VIEW{6};

  static constexpr std::string_view kDefaultColor = "#00FFFF";

  static void Log(std::string_view msg);
  // Joins the parts with no separator into one normal record. Nothing for an empty list.
  static void Log(std::span<const std::string> logs);
  static void LogWarn(std::string_view msg);
  static void LogError(std::string_view msg, bool bStackInfo = true, bool bNoLogToConsole = false);
  static void LogError(std::string_view msg, const std::exception& ex);
  static void LogSys(std::string_view msg, bool bStackInfo = false);
  static void LogColor(std::string_view msg, std::string_view strColor = kDefaultColor,
                       bool bStackInfo = false);
  // The script trace file is kept only by desktop players; this client writes none.
  static void LogLuaTrace(std::string_view msg);

  // Normal, warning, colour, the in-game console and the engine console follow `show`; error and sys
  // records are always on.
  static void SetShowLog(bool show, bool luatrace);
  // Reopens the log file after the sink was disposed.
  static void Init(bool init);

  // Where the log file lives: "<folder>/logs/". Opens it when none is open, or moves to a new one when the
  // folder changes. Until a folder is set, the application's persistent data folder is used once it is
  // known; before that, file records are skipped.
  static void SetDataFolder(const std::filesystem::path& folder);
  static std::filesystem::path DataFolder();

  // The file sink (`ms_kRec`).
  static LogRecord& ms_kRec();
  // The class-wide scratch builder that scripts see (`ms_sbTmp0`), empty at first with room for 512
  // characters. The logger never shares it: any thread may log, so each join takes a builder of its own.
  static TextBuilder& ms_sbTmp0();
  static void SetScratchBuilder(const TextBuilder& builder);
  // The script trace file's path (`m_luaFile`). Only desktop players keep a trace file, so this client
  // never chooses one: the field holds what a script wrote there, and no trace is written to it.
  static std::optional<std::string> m_luaFile();
  static void SetLuaFile(std::optional<std::string> path);

  // The in-game console receives records from now on. Records from other threads are kept, up to
  // kConsoleBacklog (oldest dropped), until DrainConsole runs on the attaching thread.
  static constexpr std::size_t kConsoleBacklog = 1000;
  static void AttachConsole(LogConsole* console);
  static void DetachConsole(LogConsole* console);
  static void DrainConsole();

  // The stack text that stack records carry: the running script's traceback where a script is running, else
  // the native frames.
  static std::string StackText();

  // The list form as scripts pass it.
  static void LogParts(const std::vector<std::string>& logs) { Log(std::span<const std::string>(logs)); }

  static void Describe(auto& type) {
    type.Named("Logger");
    type.Static(
        "Log", static_cast<void (*)(std::string_view)>(&Logger::Log),
        engine::Says("msg", "logs an information record (a list is joined into one), when ENABLE_NORMAL"));
    type.Static(
        "Log", &Logger::LogParts,
        engine::Says("logs", "logs an information record (a list is joined into one), when ENABLE_NORMAL"));
    type.Static("LogWarn", &Logger::LogWarn,
                engine::Says("msg", "logs a warning record, when ENABLE_WARNING"));
    type.Static("LogError", static_cast<void (*)(std::string_view, bool, bool)>(&Logger::LogError),
                engine::Defaults(true, false),
                engine::Says("msg, bStackInfo, bNoLogToConsole",
                             "logs an error record, with the script's traceback when bStackInfo, and on the "
                             "console unless bNoLogToConsole"));
    type.Static("LogSys", &Logger::LogSys, engine::Defaults(false),
                engine::Says(
                    "msg, bStackInfo",
                    "logs a system record, always on unless switched off, with a traceback when bStackInfo"));
    type.Static("LogColor", &Logger::LogColor, engine::Defaults(std::string(kDefaultColor), false),
                engine::Says("msg, strColor, bStackInfo",
                             "logs an information record shown in strColor, such as \"red\" or \"#ff8800\""));
    type.Static(
        "LogLuaTrace", &Logger::LogLuaTrace,
        engine::Says("msg", "a script trace record; this client keeps no trace file and writes nothing"));
    type.Static("SetShowLog", &Logger::SetShowLog,
                engine::Says("show, luatrace",
                             "switches normal, warning and colour records and the consoles with show; errors "
                             "and system records stay on"));
    type.Static(
        "Init", &Logger::Init,
        engine::Says(
            "data_folder",
            "opens the log file in the data folder's logs/ unless one is open; false when it cannot"));
    type.StaticProperty("ms_kRec", &Logger::ms_kRec, engine::Says("the file sink"));
    type.StaticProperty(
        "ms_sbTmp0", &Logger::ms_sbTmp0, &Logger::SetScratchBuilder,
        engine::Says("a class-wide scratch builder for scripts, empty at first; assigning copies into it"));
    type.StaticProperty(
        "m_luaFile", &Logger::m_luaFile, &Logger::SetLuaFile,
        engine::Says("the script trace file's path: nil, since only desktop players keep one"));
    type.StaticProperty("ENABLE_NORMAL", &Flag<0>, &SetFlag<0>,
                        engine::Says("whether information records are written"));
    type.StaticProperty("ENABLE_WARNING", &Flag<1>, &SetFlag<1>,
                        engine::Says("whether warning records are written"));
    type.StaticProperty("ENABLE_ERROR", &Flag<2>, &SetFlag<2>,
                        engine::Says("whether error records are written"));
    type.StaticProperty("ENABLE_SYS", &Flag<3>, &SetFlag<3>,
                        engine::Says("whether system records are written"));
    type.StaticProperty("ENABLE_COLOR", &Flag<4>, &SetFlag<4>,
                        engine::Says("whether coloured records are written"));
    type.StaticProperty("ENABLE_LUATRACE", &Flag<5>, &SetFlag<5>,
                        engine::Says("whether script trace records are kept"));
    type.StaticProperty("LOG_TO_CONSOLE_VIEW", &Flag<6>, &SetFlag<6>,
                        engine::Says("whether records also reach the in-game console"));
  }

 private:
  template <int I>
  static bool Flag() {
    return LogFlag{I};
  }
  template <int I>
  static void SetFlag(bool on) {
    LogFlag{I} = on;
  }
};

}  // namespace ormo::core
