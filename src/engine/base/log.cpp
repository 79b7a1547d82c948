/*
 * Routes each record to the installed sink, or to standard error and the listeners when there is
 * none. A record the sink declines still reaches the listeners, unprinted. Two flags keep this
 * from feeding itself: one per thread around the sink call, one under the listeners' lock around
 * delivery.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace ormo::engine {
namespace {

struct Listeners {
  // Recursive, because a listener may log, add or remove listeners on the thread that already
  // holds the lock.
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
std::atomic<Log::Sink> installed_sink = nullptr;
thread_local bool in_sink = false;  // what the sink logs goes to the console, never back into the sink

std::string_view Prefix(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  const Sink sink = installed_sink.load(std::memory_order_acquire);
  if (!sink || in_sink) return Console(level, text);
  in_sink = true;
  bool taken = false;
  bool failed = false;
  try {
    taken = sink(level, text);
  } catch (...) {
    failed = true;  // out of memory, most likely: the console still gets the record
  }
  in_sink = false;
  if (failed) return Console(level, text);
  if (!taken) Deliver(level, text);
}

void Log::Console(LogLevel level, std::string_view text) {
  if (printing) {
    const std::string line = fmt::format("{}{}\n", Prefix(level), text);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  Deliver(level, text);
}

void Log::Deliver(LogLevel level, std::string_view text) {
  Listeners& all = listeners();
  const std::lock_guard lock(all.mutex);
  // Other threads wait at the lock, so this is true only when a listener logs from within its own
  // delivery.
  if (all.delivering) return;
  all.delivering = true;
  // The copy keeps iteration valid while listeners change the map; the lookup skips one removed
  // earlier in the round.
  for (const auto snapshot = all.by_id; const auto& [id, listener] : snapshot) {
    try {
      if (all.by_id.contains(id)) listener({level, text});
    } catch (const std::exception& error) {
      Error("a log listener failed: {}", error.what());
    }
  }
  all.delivering = false;
}

void Log::SetSink(Sink sink) { installed_sink.store(sink, std::memory_order_release); }

bool Log::enabled() { return printing; }

void Log::SetEnabled(bool enabled) { printing = enabled; }

int Log::AddListener(Listener listener) {
  Listeners& all = listeners();
  const std::lock_guard lock(all.mutex);
  // The first id is 1, and a removed id is not handed out again.
  all.by_id.emplace(++all.last_id, std::move(listener));
  return all.last_id;
}

void Log::RemoveListener(int id) {
  Listeners& all = listeners();
  // Waits for a delivery running on another thread to end.
  const std::lock_guard lock(all.mutex);
  all.by_id.erase(id);
}

}  // namespace ormo::engine
