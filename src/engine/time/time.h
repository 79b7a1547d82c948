// The engine's clocks. Game time is scaled and stops while paused; unscaled time is the frames' time without
// the scale; real time runs since launch whatever the game does. Every value is constant within a frame.
//
// The frame driver advances the clocks once a frame, from the machine's monotonic clock or, when the run uses
// a fixed step, by exactly that step. Main thread only, but for realTimeSinceLaunch, which any thread may
// read.
#pragma once

#include <cstdint>

#include "engine/describe/member_text.h"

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
    type.StaticProperty("time", &Time::time,
                        Says("seconds of game time at the start of this frame; scaled by timeScale, and the "
                             "same all through the frame"));
    type.StaticProperty(
        "deltaTime", &Time::deltaTime,
        Says("game seconds since the last frame (the fixed step inside fixed-step hooks); a long "
             "frame counts as maximumDeltaTime at most"));
    type.StaticProperty("unscaledTime", &Time::unscaledTime,
                        Says("seconds of frame time since launch, timeScale not applied"));
    type.StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime,
                        Says("seconds since the last frame, timeScale not applied"));
    type.StaticProperty(
        "averageDeltaTime", &Time::averageDeltaTime,
        Says("deltaTime eased over the last frames, so that one long frame does not jolt what follows it"));
    type.StaticProperty("realTimeSinceLaunch", &Time::realTimeSinceLaunch,
                        Says("real seconds since launch, whatever the game does"));
    type.StaticProperty("frameCount", &Time::frameCount, Says("frames begun since launch"));
    type.StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale,
                        Says("how fast game time runs: 1 is normal, 0 stops it; held within 0 to 100"));
    type.StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime,
                        Says("seconds between fixed steps (fixed-step hooks and triggers), 0.02 unless set"));
    type.StaticProperty("fixedTime", &Time::fixedTime, Says("game time of the current fixed step"));
    type.StaticProperty("timeSinceSceneLoad", &Time::timeSinceSceneLoad,
                        Says("game seconds since the last scene load finished"));
    type.StaticProperty("maximumDeltaTime", &Time::maximumDeltaTime, &Time::SetMaximumDeltaTime,
                        Says("the most game time one frame counts as, 1/3 of a second unless set"));
  }
};

}  // namespace ormo::engine
