// Where the network engine sends the unexpected errors of its socket callbacks and packet handlers, beside
// its log line. The platform layer installs the crash reporter; until then reports go nowhere. Any thread.
#pragma once

#include <functional>
#include <string_view>

namespace ormo::net {

class CrashReport {
 public:
  using Reporter = std::function<void(std::string_view where, std::string_view text)>;
  static void SetReporter(Reporter reporter);
  static void Report(std::string_view where, std::string_view text);
};

}  // namespace ormo::net
