// The pattern shared by the scene volumes that blend values when the local player's character walks in
// and back when it walks out: a state (blending towards the target, at the target, blending back, back at
// the start), a begin time, and a per-frame step that applies a forward or backward blend by the fraction of
// the change time that has passed. A change time of 0 or less reaches the end at once.
//
// Each kind names its states in its own enumeration, valued as below. Derived classes give
// Apply(fraction, forward) and, if they must, Ready() (whether the step may run now) and Accepts(entering).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/settings/render_records.h"

namespace ormo::render {

// The values every kind's state enumeration takes.
namespace blend {
constexpr int32_t kEntering = 0;  // blending towards the target
constexpr int32_t kIn = 1;        // at the target
constexpr int32_t kLeaving = 2;   // blending back
constexpr int32_t kOut = 3;       // back at the start values; initial
}  // namespace blend

// A trigger event counts only for the local player's character.
inline bool IsKing(engine::Component& other) {
  const int king = LayerDefine::LAYER_KING();
  return king >= 0 && other.sceneObject().layer() == king;
}

// The fraction of `time` that `elapsed` covers; a time of 0 or less is over at once. Never NaN.
inline float BlendFraction(float elapsed, float time) { return time > 0 ? elapsed / time : 1.f; }

template <class Derived, class State>
class BlendVolume : public engine::Component {
 public:
  float enterChangeTime = 1;  // seconds
  float leaveChangeTime = 1;

  State state() const { return State(state_); }

  void OnTriggerEnter(engine::Component& other) override {
    if (!IsKing(other) || !self().Accepts(true)) return;
    state_ = blend::kEntering;
    begin_time_ = float(engine::Time::time());
  }
  void OnTriggerExit(engine::Component& other) override {
    if (!IsKing(other) || !self().Accepts(false)) return;
    state_ = blend::kLeaving;
    begin_time_ = float(engine::Time::time());
  }
  void Update() override {
    if (state_ != blend::kEntering && state_ != blend::kLeaving) return;
    if (!self().Ready()) return;
    const float elapsed = float(engine::Time::time()) - begin_time_;
    const bool forward = state_ == blend::kEntering;
    const float time = forward ? enterChangeTime : leaveChangeTime;
    if (elapsed > time || time <= 0) {
      self().Apply(1, forward);
      state_ = forward ? blend::kIn : blend::kOut;
    } else {
      self().Apply(BlendFraction(elapsed, time), forward);
    }
  }
  void OnEnable() override {
    state_ = blend::kOut;
    Derived::SaveBegin();
  }

  bool Ready() { return true; }
  bool Accepts(bool) { return true; }

 protected:
  int32_t state_ = blend::kOut;
  float begin_time_ = 0;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace ormo::render
