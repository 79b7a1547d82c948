/*
 * Maps the owner's clock onto the curve's own time, which the value and the started and complete
 * tests all go through.
 */
#include "ui/widgets/curve_data.h"

#include "engine/device/random.h"

namespace ormo::ui {

float CurveData::startTime() {
  if (_startTime < 0) _startTime = cure.empty() ? 0 : cure.keys().front().time;
  return _startTime;
}

float CurveData::endTime() {
  if (_endTime < 0) _endTime = cure.empty() ? 0 : cure.keys().back().time;
  return _endTime;
}

// With the last key at 2 and a totalTime of 4, time 1 becomes 0.5. A totalTime of 0 puts the curve
// at its end at once.
float CurveData::ConvertTime(float time) { return totalTime == 0 ? endTime() : endTime() * time / totalTime; }

float CurveData::Evaluate(float time) { return cure.Evaluate(ConvertTime(time)); }

bool CurveData::IsStarted(float currentTime) { return startTime() <= ConvertTime(currentTime); }

bool CurveData::IsComplete(float currentTime) {
  if (cure.post_wrap == engine::CurveWrap::Loop || cure.pre_wrap == engine::CurveWrap::PingPong) return false;
  return endTime() <= ConvertTime(currentTime);
}

int CurveData::GetMaxValue() {
  // A non-zero draw is kept for later calls: 100 with a random_value of 5 gives 95 to 104.
  if (random_value > 0 && random_ret == 0) random_ret = engine::Random::Range(-random_value, random_value);
  return max_value + random_ret;
}

}  // namespace ormo::ui
