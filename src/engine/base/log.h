// The engine's log. Records go to the one logger that the layers above install as its sink, or, while none
// is installed, straight to the console: standard error and whoever listens. Any thread may write, at any
// time in the life of the process.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace ormo::engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string_view text;
};

class Log {
 public:
  // Called on the thread that wrote the record, one record at a time. What a listener itself logs is
  // printed but not passed on.
  using Listener = std::function<void(const LogRecord&)>;

  // The logger every record ends in: it keeps the record by its own switches (file, console, in-game
  // console) and prints through Console. It answers false for a record its switches leave out, which the
  // listeners then still hear, unprinted. What the sink logs while it runs goes to the console directly.
  using Sink = bool (*)(LogLevel level, std::string_view text);

  static void Write(LogLevel level, std::string_view text);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }

  // The console itself: printed on standard error while enabled, then handed to the listeners. The sink
  // writes its records here, and so does whatever must not reach the sink (the log file's own failures).
  static void Console(LogLevel level, std::string_view text);

  // Installed once, for the life of the process; null goes back to the console alone.
  static void SetSink(Sink sink);

  // While off, nothing is printed. Listeners still hear every record.
  static bool enabled();
  static void SetEnabled(bool enabled);

  // Returns a number, never 0, for RemoveListener. Once that returns, the listener is not running.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

 private:
  static void Deliver(LogLevel level, std::string_view text);
};

}  // namespace ormo::engine
