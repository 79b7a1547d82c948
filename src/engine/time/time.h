// The engine's clocks. Game time is scaled and stops while paused; unscaled time is the frames' time without
// the scale; real time runs since launch whatever the game does. Every value is constant within a frame.
//
// The frame driver advances the clocks once a frame, from the machine's monotonic clock or, when the run uses
// a fixed step, by exactly that step. Main thread only, but for realTimeSinceLaunch, which any thread may
// read.
#pragma once

#include <cstdint>

namespace ormo::engine {

class Time {
 public:
  static double time();      // seconds of game time at the start of this frame
  static float deltaTime();  // game seconds since the last frame (the fixed step inside fixed updates)
  static double unscaledTime();
  static float unscaledDeltaTime();
  // Game seconds per frame, eased over the last frames so that one long frame does not jolt what follows
  // it; the first frame's delta stands alone.
  static float averageDeltaTime();
  static double realTimeSinceLaunch();
  static double timeSinceSceneLoad();
  static int frameCount();  // frames begun since launch
  static float timeScale();
  static void SetTimeScale(float scale);  // clamped to [0, 100]
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double fixedTime();
  static float maximumDeltaTime();  // a long frame counts as this much game time at most
  static void SetMaximumDeltaTime(float seconds);

  // For the frame driver.
  // Starts a frame: `real_delta` seconds of real time have passed since the last one.
  static void BeginFrame(double real_delta);
  // Uses a fixed real step per frame instead of the machine's clock, for reproducible runs; 0 turns it off.
  static void SetFixedStep(double seconds);
  static double fixedStep();
  static void MarkSceneLoaded();
  // Within a fixed update the game delta reads as the fixed step.
  static void SetInFixedStep(bool inside);
  static void AdvanceFixedTime();

  static void Describe(auto& type) {
    type.Named("Time");
    type.StaticProperty("time", &Time::time);
    type.StaticProperty("deltaTime", &Time::deltaTime);
    type.StaticProperty("unscaledTime", &Time::unscaledTime);
    type.StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime);
    type.StaticProperty("averageDeltaTime", &Time::averageDeltaTime);
    type.StaticProperty("realTimeSinceLaunch", &Time::realTimeSinceLaunch);
    type.StaticProperty("frameCount", &Time::frameCount);
    type.StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale);
    type.StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime);
    type.StaticProperty("fixedTime", &Time::fixedTime);
    type.StaticProperty("timeSinceSceneLoad", &Time::timeSinceSceneLoad);
    type.StaticProperty("maximumDeltaTime", &Time::maximumDeltaTime, &Time::SetMaximumDeltaTime);
  }
};

}  // namespace ormo::engine
