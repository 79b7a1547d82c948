/*
 * Starts a shake on the main follow camera when enabled and keeps the returned id, which is what
 * StopShake later hands back. Without a follow camera both calls do nothing.
 */
#include "entity/camera/shake_camera.h"

#include "engine/describe/describe.h"
#include "engine/device/random.h"
#include "engine/scene/scene_object.h"
#include "entity/camera/camera_follow.h"

namespace ormo::entity {
namespace {

// Named by content only.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<ShakeCamera>()), true);

}  // namespace

void ShakeCamera::OnEnable() {
  (void)kRegistered;
  if (shakeDuration > 0) StartShake();
}

void ShakeCamera::OnDisable() { StopShake(); }

void ShakeCamera::StartShake() {
  CameraFollow* follow = MainCameraFollow();
  if (!follow) return;
  // Each range gets its own draw around its base: a range of 0.5 with an offset of 0.1 gives about
  // 0.4 to 0.6.
  const float r1 = engine::Random::Range(-shakeRangeOffset, shakeRangeOffset);
  const float r2 = engine::Random::Range(-shakeRotationRangeOffset, shakeRotationRangeOffset);
  mShakeID = follow->Shake(shakeDuration, shakeRange + r1, shakeStrength, shakeStrengthCurve,
                           shakeRotationRange + r2, shakeRotationStrength, shakeRotationStrengthCurve);
}

void ShakeCamera::StopShake() {
  if (CameraFollow* follow = MainCameraFollow()) follow->StopShake(mShakeID);
}

}  // namespace ormo::entity
