/*
 * Collects error texts through a log listener that is removed on destruction.
 */
#include "tests/support/error_log.h"

#include "engine/base/log.h"

namespace ormo::test {

ErrorLog::ErrorLog() {
  listener_ = engine::Log::AddListener([this](const engine::LogRecord& record) {
    // Other levels return before the lock, so they never wait for a reader.
    if (record.level != engine::LogLevel::Error) return;
    const std::lock_guard lock(guard_);
    texts_.emplace_back(record.text);
  });
}

ErrorLog::~ErrorLog() { engine::Log::RemoveListener(listener_); }

std::vector<std::string> ErrorLog::texts() const {
  const std::lock_guard lock(guard_);
  return texts_;
}

}  // namespace ormo::test
