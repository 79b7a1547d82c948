// ShakeCamera: ties a shake of the follow camera to the life of an effect. Enabled, it starts a shake with
// its settings (the ranges spread at random by their offsets); disabled, it stops that shake unless a newer
// one has replaced it. Settings come from the effect template. Main thread only.
#pragma once

#include "engine/animation/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class ShakeCamera final : public engine::Component {
 public:
  float shakeDuration = 0;  // seconds
  float shakeRange = 0;
  float shakeRangeOffset = 0;
  Vector3 shakeStrength{0};
  engine::AnimationCurve shakeStrengthCurve;
  float shakeRotationRange = 0;
  float shakeRotationRangeOffset = 0;
  Vector3 shakeRotationStrength{0};
  engine::AnimationCurve shakeRotationStrengthCurve;
  int mShakeID = 0;

  void StartShake();
  void StopShake();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("ShakeCamera");
    type.Base(engine::of<engine::Component>);
    type.Saved("shakeDuration", &ShakeCamera::shakeDuration,
               engine::Says("seconds the camera shakes when the effect appears"));
    type.Saved("shakeRange", &ShakeCamera::shakeRange, engine::Says("the shake's position range"));
    type.Saved("shakeRangeOffset", &ShakeCamera::shakeRangeOffset,
               engine::Says("a random addition to that range"));
    type.Saved("shakeStrength", &ShakeCamera::shakeStrength,
               engine::Says("the shake's position direction, in camera space"));
    type.Saved("shakeStrengthCurve", &ShakeCamera::shakeStrengthCurve,
               engine::Says("the position shake over its time"));
    type.Saved("shakeRotationRange", &ShakeCamera::shakeRotationRange,
               engine::Says("the shake's rotation range"));
    type.Saved("shakeRotationRangeOffset", &ShakeCamera::shakeRotationRangeOffset,
               engine::Says("a random addition to that range"));
    type.Saved("shakeRotationStrength", &ShakeCamera::shakeRotationStrength,
               engine::Says("the shake's rotation axes, in Euler degrees"));
    type.Saved("shakeRotationStrengthCurve", &ShakeCamera::shakeRotationStrengthCurve,
               engine::Says("the rotation shake over its time"));
  }
};

}  // namespace ormo::entity
