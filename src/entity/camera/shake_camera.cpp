#include "entity/camera/shake_camera.h"

#include "engine/device/random.h"
#include "engine/scene/scene_object.h"
#include "entity/camera/camera_follow.h"

namespace ormo::entity {

void ShakeCamera::OnEnable() {
  if (shakeDuration > 0) StartShake();
}

void ShakeCamera::OnDisable() { StopShake(); }

void ShakeCamera::StartShake() {
  CameraFollow* follow = MainCameraFollow();
  if (!follow) return;
  const float r1 = engine::Random::Range(-shakeRangeOffset, shakeRangeOffset);
  const float r2 = engine::Random::Range(-shakeRotationRangeOffset, shakeRotationRangeOffset);
  mShakeID = follow->Shake(shakeDuration, shakeRange + r1, shakeStrength, shakeStrengthCurve,
                           shakeRotationRange + r2, shakeRotationStrength, shakeRotationStrengthCurve);
}

void ShakeCamera::StopShake() {
  if (CameraFollow* follow = MainCameraFollow()) follow->StopShake(mShakeID);
}

}  // namespace ormo::entity
