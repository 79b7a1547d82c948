// An event that releases at most one waiting thread per signal and then closes again. Any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ormo::resources {

class AutoResetEvent {
 public:
  void Set() {
    {
      const std::lock_guard lock(mutex_);
      signalled_ = true;
    }
    changed_.notify_one();
  }

  // Answers whether a signal released it before the time ran out.
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const bool released = changed_.wait_for(lock, timeout, [this] { return signalled_; });
    signalled_ = false;
    return released;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

}  // namespace ormo::resources
