// The frame timers through which other threads get work done on the main thread, as the downloader sees
// them: the timer manager of the application core serves, and tests can drive a simple one by hand.
// AddTimer, Pause, Resume and Stop may be called from any thread; timers fire on the main thread.
#pragma once

#include <functional>

namespace ormo::resources {

class MainThreadTimers {
 public:
  virtual ~MainThreadTimers() = default;
  // Fires after `delay` seconds, then every `interval`, `loop` times (0: until stopped). Answers a positive
  // id.
  virtual int AddTimer(float delay, float interval, int loop, std::function<void()> onTimer) = 0;
  virtual bool Pause(int id) = 0;
  virtual bool Resume(int id) = 0;
  virtual bool Stop(int id) = 0;
};

}  // namespace ormo::resources
