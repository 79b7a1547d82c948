#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace ormo::engine {
namespace {

struct Listeners {
  std::recursive_mutex mutex;
  std::map<int, Log::Listener> by_id;
  int last_id = 0;
  bool delivering = false;
};

// Never destroyed: threads and static destructors may log while the process ends.
Listeners& listeners() {
  static auto* const instance = new Listeners;
  return *instance;
}

std::atomic<bool> printing = true;

std::string_view Prefix(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (printing) {
    const std::string line = fmt::format("{}{}\n", Prefix(level), text);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }

  Listeners& all = listeners();
  const std::lock_guard lock(all.mutex);
  if (all.delivering) return;
  all.delivering = true;
  for (const auto snapshot = all.by_id; const auto& [id, listener] : snapshot) {
    try {
      if (all.by_id.contains(id)) listener({level, text});
    } catch (const std::exception& error) {
      Error("a log listener failed: {}", error.what());
    }
  }
  all.delivering = false;
}

bool Log::enabled() { return printing; }

void Log::SetEnabled(bool enabled) { printing = enabled; }

int Log::AddListener(Listener listener) {
  Listeners& all = listeners();
  const std::lock_guard lock(all.mutex);
  all.by_id.emplace(++all.last_id, std::move(listener));
  return all.last_id;
}

void Log::RemoveListener(int id) {
  Listeners& all = listeners();
  const std::lock_guard lock(all.mutex);
  all.by_id.erase(id);
}

}  // namespace ormo::engine
