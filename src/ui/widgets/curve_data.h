// CurveData: one animated channel of a UI template's curve list: which property the curve drives, the curve,
// and the limits of the value it scales. The curve's own time runs from its first key to its last over
// totalTime seconds of the owner's clock. A plain record loaded from content; main thread only.
#pragma once

#include <string>

#include "engine/animation/curve.h"
#include "engine/describe/class_info.h"

namespace ormo::ui {

enum class CurveControlType {
  scale = 0,
  position_x = 1,
  position_y = 2,
  alpha = 3,
  curveType1 = 4,
  curveType2 = 5,
  curveType3 = 6,
  curveType4 = 7,
  curveType5 = 8,
};

struct CurveData {
  CurveControlType type = CurveControlType::scale;
  engine::AnimationCurve cure;
  int max_value = 0;
  int random_value = 0;  // GetMaxValue adds a draw from [-random_value, random_value)
  float totalTime = 1;   // seconds that the whole curve takes
  int random_ret = 0;    // the draw; 0 = not drawn yet
  std::string exData;
  int exInt = 0;
  float _startTime = -1;  // the first and last keys' times, -1 until read
  float _endTime = -1;

  // The times of the curve's first and last keys (0 without keys), read once and kept.
  float startTime();
  float endTime();
  // The curve's own time at time t of the owner's clock.
  float ConvertTime(float time);
  float Evaluate(float time);
  bool IsStarted(float currentTime);
  // Never for a curve that loops after its end or ping-pongs before its start.
  bool IsComplete(float currentTime);
  int GetMaxValue();
  void SetTotalTime(float time) { totalTime = time; }

  static void Describe(auto& type) {
    type.Named("CurveData");
    type.Saved("type", &CurveData::type, engine::Says("what the curve drives"));
    type.Saved("cure", &CurveData::cure, engine::Says("the curve"));
    type.Saved("max_value", &CurveData::max_value, engine::Says("the largest value"));
    type.Saved("random_value", &CurveData::random_value,
               engine::Says("GetMaxValue adds a draw from -random_value to random_value"));
    type.Saved("totalTime", &CurveData::totalTime, engine::Says("seconds the whole curve takes"));
    type.Saved("exData", &CurveData::exData, engine::Says("extra text"));
    type.Saved("exInt", &CurveData::exInt, engine::Says("an extra integer"));
    type.Method("Evaluate", &CurveData::Evaluate,
                engine::Says("time", "the curve's value at the owner's time"));
    type.Method("ConvertTime", &CurveData::ConvertTime,
                engine::Says("time", "the curve's own time at the owner's time"));
    type.Method("IsStarted", &CurveData::IsStarted,
                engine::Says("currentTime", "true once the curve's first key is reached"));
    type.Method("IsComplete", &CurveData::IsComplete,
                engine::Says("currentTime", "true once its last key is passed"));
    type.Method("GetMaxValue", &CurveData::GetMaxValue,
                engine::Says("", "max_value with a random addition, drawn once"));
    type.Method("SetTotalTime", &CurveData::SetTotalTime,
                engine::Says("time", "sets the seconds the curve takes"));
    type.Property("startTime", &CurveData::startTime, engine::Says("the time of the first key"));
    type.Property("endTime", &CurveData::endTime, engine::Says("the time of the last key"));
  }
};

}  // namespace ormo::ui
