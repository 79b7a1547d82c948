/*
 * Holds one process-wide callback under a mutex and hands it each report.
 */
#include "net/error/crash_report.h"

#include <mutex>

#include "engine/base/global.h"

namespace ormo::net {
namespace {

struct State {
  std::mutex mutex;
  CrashReport::Reporter reporter;
};
Global<State> state;

}  // namespace

void CrashReport::SetReporter(Reporter reporter) {
  const std::lock_guard lock(state->mutex);
  state->reporter = std::move(reporter);
}

void CrashReport::Report(std::string_view where, std::string_view text) {
  // The callback is copied and then run outside the lock, so it may itself call Report or
  // SetReporter without deadlock.
  Reporter reporter;
  {
    const std::lock_guard lock(state->mutex);
    reporter = state->reporter;
  }
  if (reporter) reporter(where, text);
}

}  // namespace ormo::net
