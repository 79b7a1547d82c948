// Stopwatch: milliseconds of real time since launch, as the engine's clock tells them (so a fixed step
// advances it too). Main thread only.
#pragma once

#include "engine/time/time.h"

namespace ormo::app {

class Stopwatch {
 public:
  void Start() {
    if (running_) return;
    started_ = engine::Time::realTimeSinceLaunch() - elapsed_;
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    elapsed_ = engine::Time::realTimeSinceLaunch() - started_;
    running_ = false;
  }
  // Zero, and running.
  void Restart() {
    elapsed_ = 0;
    running_ = false;
    Start();
  }
  bool running() const { return running_; }
  // Whole milliseconds.
  long long ElapsedMilliseconds() const {
    const double seconds = running_ ? engine::Time::realTimeSinceLaunch() - started_ : elapsed_;
    return static_cast<long long>(seconds * 1000.0);
  }

 private:
  bool running_ = false;
  double started_ = 0;
  double elapsed_ = 0;
};

}  // namespace ormo::app
