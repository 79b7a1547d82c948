/*
 * Keeps keyframes sorted with no two at one time, and evaluates the curve between them. The
 * constructor establishes that order, and AddKey, MoveKey and RemoveKey preserve it; Evaluate
 * depends on it for its binary search. A time outside the keys first goes through WrapTime, then
 * the two keys around it are blended by Hermite.
 */
#include "engine/animation/curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"

namespace ormo::engine {
namespace {

bool EarlierThan(const Keyframe& key, float time) { return key.time < time; }

// Cubic Hermite between two keys, `t` in [0, 1] of a segment `span` seconds long.
float Hermite(const Keyframe& a, const Keyframe& b, float t, float span) {
  // Handles steps before the arithmetic, where an infinite slope times a zero weight would give
  // NaN. Either side being infinite is enough to hold the earlier value.
  if (std::isinf(a.out_tangent) || std::isinf(b.in_tangent)) return a.value;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Goes before the sort because a NaN time has no place in an ordering and would break the
  // comparison.
  std::erase_if(keys_, [](const Keyframe& key) { return !std::isfinite(key.time); });
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // The sort is stable, so of several keys at one time the first one given survives.
  keys_.erase(std::unique(keys_.begin(), keys_.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
              keys_.end());
}

AnimationCurve AnimationCurve::Constant(float time_start, float time_end, float value) {
  return AnimationCurve({{time_start, value, 0, 0}, {time_end, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float time_start, float value_start, float time_end, float value_end) {
  const float span = time_end - time_start;
  const float slope = span == 0 ? 0 : (value_end - value_start) / span;
  return AnimationCurve({{time_start, value_start, 0, slope}, {time_end, value_end, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float time_start, float value_start, float time_end,
                                         float value_end) {
  return AnimationCurve({{time_start, value_start, 0, 0}, {time_end, value_end, 0, 0}});
}

float AnimationCurve::duration() const {
  return keys_.size() < 2 ? 0 : keys_.back().time - keys_.front().time;
}

float AnimationCurve::WrapTime(float time) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float span = last - first;
  if (span <= 0) return first;
  // A time exactly on the last key counts as inside, so a looping curve still gives its last value
  // there instead of jumping to the first.
  const CurveWrap wrap = time < first ? pre_wrap : time > last ? post_wrap : CurveWrap::Clamp;
  switch (wrap) {
    case CurveWrap::Clamp:
      return Clamp(time, first, last);
    case CurveWrap::Loop:
      return first + Repeat(time - first, span);
    case CurveWrap::PingPong:
      return first + PingPong(time - first, span);
  }
  return first;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  time = WrapTime(time);
  const auto after = std::lower_bound(keys_.begin(), keys_.end(), time, EarlierThan);
  if (after == keys_.end()) return keys_.back().value;
  // Returning the key's own value on an exact hit makes a step change right at its key, and leaves
  // an earlier key for the segment below.
  if (after == keys_.begin() || after->time == time) return after->value;
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  const float span = b.time - a.time;
  return Hermite(a, b, (time - a.time) / span, span);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
  if (at != keys_.end() && at->time == key.time) return -1;
  return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  const Keyframe old = keys_[index];
  // The old key goes first, or it would block a replacement at its own time. The index returned
  // counts without it: with keys at 0, 1 and 2, moving index 0 to 1.5 returns 1.
  RemoveKey(index);
  const int moved = AddKey(key);
  if (moved < 0) AddKey(old);  // another key stands at the new time: put this one back
  return moved;
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

}  // namespace ormo::engine
