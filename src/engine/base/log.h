// The engine's log. Records go to standard error and to whoever listens. Any thread may write, at any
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

  // While off, nothing is printed. Listeners still hear every record.
  static bool enabled();
  static void SetEnabled(bool enabled);

  // Returns a number, never 0, for RemoveListener. Once that returns, the listener is not running.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace ormo::engine
