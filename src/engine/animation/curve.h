// A curve of keyframes: a value that changes over time, sampled between keys with Hermite splines.
//
// Animation clips keep one per animated channel; particles, trails and scripts use them for sizes, speeds
// and colours over a lifetime. A curve is a plain value: copy it freely. Any thread may read one that no one
// is changing.
#pragma once

#include <span>
#include <vector>

#include "engine/describe/member_text.h"

namespace ormo::engine {

// A tangent is the slope in value per second. An infinite tangent makes the segment a step: the value
// holds until the next key.
struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;

  bool operator==(const Keyframe&) const = default;

  static void Describe(auto& type) {
    type.Named("Keyframe");
    type.Saved("time", &Keyframe::time, Says("the key's time in seconds"));
    type.Saved("value", &Keyframe::value, Says("the curve's value at that time"));
    type.Saved("inTangent", &Keyframe::in_tangent,
               Says("the slope, in value per second, as the curve arrives at the key; an infinite one makes "
                    "the segment before a step"));
    type.Saved("outTangent", &Keyframe::out_tangent,
               Says("the slope, in value per second, as the curve leaves the key; an infinite one holds the "
                    "value until the next key"));
  }
};

// What a curve gives before its first key and after its last.
enum class CurveWrap { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float time_start, float time_end, float value);
  static AnimationCurve Linear(float time_start, float value_start, float time_end, float value_end);
  static AnimationCurve EaseInOut(float time_start, float value_start, float time_end, float value_end);

  // 0 for a curve without keys; the first key's value for a time that is not a number.
  float Evaluate(float time) const;

  std::span<const Keyframe> keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  // From the first key's time to the last's; 0 with fewer than two keys.
  float duration() const;

  // Keeps the keys in time order. Returns the new key's index, or -1 when a key already stands at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  // Replaces key `index` and returns where it went once sorted again; -1 for an index out of range.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);

  CurveWrap pre_wrap = CurveWrap::Clamp;
  CurveWrap post_wrap = CurveWrap::Clamp;

  bool operator==(const AnimationCurve&) const = default;

  // Content gives the keys in time order, as {"keys": [{"time": 0, "value": 1}, ...]}, and the wraps as
  // numbers (0 clamp, 1 loop, 2 ping-pong).
  static void Describe(auto& type) {
    type.Named("AnimationCurve");
    type.Constructor(
        +[] { return AnimationCurve{}; }, Says("", "makes a curve without keys, which reads 0 everywhere"));
    type.Saved("keys", &AnimationCurve::keys_, Says("the keys in time order, as content gives them"));
    type.Saved("preWrapMode", &AnimationCurve::pre_wrap,
               Says("what the curve gives before its first key: 0 holds the first value, 1 loops, 2 goes "
                    "back and forth"));
    type.Saved("postWrapMode", &AnimationCurve::post_wrap,
               Says("what the curve gives after its last key: 0 holds the last value, 1 loops, 2 goes back "
                    "and forth"));
    type.Static("Constant", &AnimationCurve::Constant,
                Says("timeStart, timeEnd, value", "a curve that holds value from timeStart to timeEnd"));
    type.Static("Linear", &AnimationCurve::Linear,
                Says("timeStart, valueStart, timeEnd, valueEnd", "a straight line between the two keys"));
    type.Static("EaseInOut", &AnimationCurve::EaseInOut,
                Says("timeStart, valueStart, timeEnd, valueEnd",
                     "a curve between the two keys that starts and ends flat"));
    type.Method("Evaluate", &AnimationCurve::Evaluate,
                Says("time", "the curve's value at time, smoothly between keys; 0 for a curve without keys"));
    type.Method("AddKey", static_cast<int (AnimationCurve::*)(float, float)>(&AnimationCurve::AddKey),
                Says("time, value",
                     "adds a flat key, keeping the keys in time order, and answers its index; -1 when a key "
                     "already stands at that time"));
    type.Method(
        "RemoveKey", &AnimationCurve::RemoveKey,
        Says("index", "removes the key at index, counting from 0; an index out of range does nothing"));
    type.Property("length", &AnimationCurve::length, Says("how many keys the curve has"));
  }

 private:
  float WrapTime(float time) const;

  std::vector<Keyframe> keys_;  // sorted by time, no two at one time
};

}  // namespace ormo::engine
