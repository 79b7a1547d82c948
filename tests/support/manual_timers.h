// Frame timers that a test steps by hand: each Tick is one frame of the given length on the calling thread.
// AddTimer, Pause, Resume and Stop may be called from any thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>

#include "resources/update/main_thread_timers.h"

namespace ormo::test {

class ManualTimers : public resources::MainThreadTimers {
 public:
  int AddTimer(float delay, float interval, int loop, std::function<void()> onTimer) override {
    const std::lock_guard lock(mutex_);
    const int id = ++lastId_;
    timers_[id] = {delay, interval, loop, 0, 0, false, std::move(onTimer)};
    return id;
  }
  bool Pause(int id) override { return Set(id, true); }
  bool Resume(int id) override { return Set(id, false); }
  bool Stop(int id) override {
    const std::lock_guard lock(mutex_);
    return timers_.erase(id) > 0;
  }
  // Drops every timer, as a restart of the timer manager does.
  void Reset() {
    const std::lock_guard lock(mutex_);
    timers_.clear();
  }

  void Tick(float seconds = 1.f / 30) {
    std::map<int, Timer> due;
    {
      const std::lock_guard lock(mutex_);
      for (auto& [id, timer] : timers_) {
        if (timer.paused) continue;
        timer.elapsed += seconds;
        if (timer.elapsed >= timer.delay) due.emplace(id, timer);
      }
    }
    for (auto& [id, timer] : due) {
      timer.onTimer();
      const std::lock_guard lock(mutex_);
      const auto found = timers_.find(id);
      if (found == timers_.end()) continue;
      found->second.delay += found->second.interval;
      if (found->second.loop && ++found->second.count >= found->second.loop) timers_.erase(found);
    }
  }

 private:
  struct Timer {
    float delay, interval;
    int loop, count;
    float elapsed;
    bool paused;
    std::function<void()> onTimer;
  };
  bool Set(int id, bool paused) {
    const std::lock_guard lock(mutex_);
    const auto found = timers_.find(id);
    if (found == timers_.end()) return false;
    found->second.paused = paused;
    return true;
  }

  std::mutex mutex_;
  int lastId_ = 0;
  std::map<int, Timer> timers_;
};

}  // namespace ormo::test
