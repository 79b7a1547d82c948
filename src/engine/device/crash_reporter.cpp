/*
 * Writes failures to the log as error records, tagged with the player's id and scene number, and
 * hands out the one reporter the process shares. Tags, recorded reports and the shared pointer
 * have a mutex each, and none is held while the log is written, so a log listener can read the
 * tags without a deadlock.
 */
#include "engine/device/crash_reporter.h"

#include "engine/base/global.h"
#include "engine/base/log.h"

namespace ormo::engine {
namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();
};
Global<Current> current;

}  // namespace

void CrashReporter::Report(std::string_view where, std::string_view text) {
  const std::string user = userId();
  const int tag = scene();
  // Scene 0 counts as untagged, yet once an id is set it is printed as scene 0.
  if (user.empty() && tag == 0)
    Log::Error("crash report ({}): {}", where, text);
  else
    Log::Error("crash report ({}): {} (user \"{}\", scene {})", where, text, user, tag);
}

void CrashReporter::SetUserId(std::string_view userId) {
  const std::lock_guard lock(tags_mutex_);
  user_id_ = userId;
}

void CrashReporter::SetScene(int scene) {
  const std::lock_guard lock(tags_mutex_);
  scene_ = scene;
}

std::string CrashReporter::userId() const {
  const std::lock_guard lock(tags_mutex_);
  return user_id_;
}

int CrashReporter::scene() const {
  const std::lock_guard lock(tags_mutex_);
  return scene_;
}

std::shared_ptr<CrashReporter> CrashReporter::Current() {
  const std::lock_guard lock(current->mutex);
  // The caller shares ownership, so a reporter replaced meanwhile outlives the call made on it.
  return current->reporter;
}

void CrashReporter::SetCurrent(std::shared_ptr<CrashReporter> reporter) {
  const std::lock_guard lock(current->mutex);
  // Null brings back a fresh reporter without tags, which keeps Current from answering null.
  current->reporter = reporter ? std::move(reporter) : std::make_shared<CrashReporter>();
}

void RecordingCrashReporter::Report(std::string_view where, std::string_view text) {
  CrashReporter::Report(where, text);
  const std::lock_guard lock(mutex_);
  reports_.emplace_back(where, text);
}

std::vector<std::pair<std::string, std::string>> RecordingCrashReporter::reports() const {
  const std::lock_guard lock(mutex_);
  return reports_;
}

}  // namespace ormo::engine
