/*
 * Keeps one set of clocks behind static readers. BeginFrame moves the frame clocks, capping the
 * delta before scaling it, while AdvanceFixedTime moves the fixed clock on its own. The fixed-step
 * flag only selects which of the two time and deltaTime report, so the frame driver has to set it
 * for fixed updates and clear it afterwards.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/base/global.h"
#include "engine/math/math.h"

namespace ormo::engine {
namespace {

struct Clocks {
  double time = 0;
  float delta = 0;
  float smooth_delta = 0;
  bool smoothing = false;  // a delta has been seen
  double unscaled_time = 0;
  float unscaled_delta = 0;
  double level_loaded_at = 0;
  int frame_count = 0;
  float scale = 1;
  float fixed_delta = 0.02f;
  double fixed_time = 0;
  float maximum_delta = 1.f / 3;
  double fixed_step = 0;
  bool in_fixed_step = false;
  std::chrono::steady_clock::time_point launch = std::chrono::steady_clock::now();
  // Real time under a fixed step: advanced by the frames, read by any thread.
  std::atomic<double> stepped_real_time = 0;
};

Global<Clocks> clocks;

}  // namespace

double Time::time() { return clocks->in_fixed_step ? clocks->fixed_time : clocks->time; }
float Time::deltaTime() { return clocks->in_fixed_step ? clocks->fixed_delta : clocks->delta; }
double Time::unscaledTime() { return clocks->unscaled_time; }
float Time::unscaledDeltaTime() { return clocks->unscaled_delta; }
float Time::averageDeltaTime() { return clocks->smooth_delta; }
// With a fixed step this is the sum of the steps begun and stands still within a frame; otherwise
// each call reads the machine's clock.
double Time::realTimeSinceLaunch() {
  Clocks& c = *clocks;
  if (c.fixed_step > 0) return c.stepped_real_time.load(std::memory_order_relaxed);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.launch).count();
}
// Reads the frame clock even inside a fixed step, since MarkSceneLoaded stamps that same clock.
double Time::timeSinceSceneLoad() { return clocks->time - clocks->level_loaded_at; }
int Time::frameCount() { return clocks->frame_count; }
float Time::timeScale() { return clocks->scale; }
void Time::SetTimeScale(float scale) { clocks->scale = Clamp(scale, 0, 100); }
float Time::fixedDeltaTime() { return clocks->fixed_delta; }
void Time::SetFixedDeltaTime(float seconds) { clocks->fixed_delta = std::max(seconds, 0.0001f); }
double Time::fixedTime() { return clocks->fixed_time; }
float Time::maximumDeltaTime() { return clocks->maximum_delta; }
void Time::SetMaximumDeltaTime(float seconds) { clocks->maximum_delta = std::max(seconds, 0.0001f); }

// Example: a real delta of 0.5 with a maximum of 1/3 and a scale of 0.5 adds 1/3 to unscaled time
// and 1/6 to game time.
void Time::BeginFrame(double real_delta) {
  Clocks& c = *clocks;
  if (c.fixed_step > 0) {
    real_delta = c.fixed_step;
    // Real time takes the whole step, ahead of the first-frame rule and the cap below.
    c.stepped_real_time.store(c.stepped_real_time.load() + real_delta, std::memory_order_relaxed);
  }
  real_delta = std::max(real_delta, 0.0);
  ++c.frame_count;
  if (c.frame_count == 1) real_delta = 0;  // the first frame has no predecessor
  const float capped = std::min(static_cast<float>(real_delta), c.maximum_delta);
  c.unscaled_delta = capped;
  c.unscaled_time += capped;
  c.delta = capped * c.scale;
  c.time += c.delta;
  constexpr float kSmoothing = 0.2f;  // share of the new delta taken each frame
  if (c.smoothing) {
    // From 0.02, a frame of 0.12 moves the average only to 0.04.
    c.smooth_delta += (c.delta - c.smooth_delta) * kSmoothing;
  } else if (c.delta > 0) {
    // Seeded by the first positive delta, so the average does not climb slowly from 0.
    c.smooth_delta = c.delta;
    c.smoothing = true;
  }
}

void Time::SetFixedStep(double seconds) { clocks->fixed_step = std::max(seconds, 0.0); }
double Time::fixedStep() { return clocks->fixed_step; }
void Time::MarkSceneLoaded() { clocks->level_loaded_at = clocks->time; }
void Time::SetInFixedStep(bool inside) { clocks->in_fixed_step = inside; }
void Time::AdvanceFixedTime() { clocks->fixed_time += clocks->fixed_delta; }

}  // namespace ormo::engine
