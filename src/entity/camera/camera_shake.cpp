/*
 * Holds one shake's settings, its clock and a record of what was last laid on the camera. Shake
 * fills the settings and restarts the clock, Apply turns them into offsets and records them, and
 * Undo reads that record to take them off again.
 */
#include "entity/camera/camera_shake.h"

#include "engine/scene/transform.h"

namespace ormo::entity {

int CameraShake::Shake(float duration, float range, const Vector3& strength,
                       std::optional<engine::AnimationCurve> curve, float rotationRange,
                       const Vector3& rotationStrength, std::optional<engine::AnimationCurve> rotationCurve) {
  mShakeDuration = duration;
  mShakeRange = range;
  mShakeStrength = strength;
  _ShakeStrength = std::move(curve);
  mShakeRotationRange = rotationRange;
  mShakeRotationStrength = rotationStrength;
  _ShakeRotationStrength = std::move(rotationCurve);
  mShakeElapsed = 0;
  // The first id is 1, so a holder whose id is still 0 cannot stop a shake.
  return ++mShakeID;
}

void CameraShake::StopShake(int shakeID) {
  if (shakeID != mShakeID) return;
  mShakeElapsed = 0;
  mShakeDuration = 0;
}

void CameraShake::Undo(engine::Transform& camera, bool placed) {
  if (!applied_) return;
  applied_ = false;
  // The saved rotation replaces any turn made since Apply, while the subtraction below keeps moves
  // made since then.
  camera.SetRotation(mRotationWithoutShake);
  if (!placed) camera.SetPosition(camera.position() - applied_position_);
  applied_position_ = Vector3(0);
}

void CameraShake::Apply(engine::Transform& camera, float deltaTime) {
  // An ignored shake does not advance its clock, so it later goes on from where it paused.
  if (m_IgnoreShake || !(mShakeDuration > 0)) return;
  Vector3 position_offset(0);
  Vector3 rotation_offset(0);
  mShakeElapsed += deltaTime;
  if (mShakeElapsed <= mShakeDuration) {
    if (_ShakeStrength)
      position_offset =
          mShakeRange * camera.TransformDirection(mShakeStrength) * _ShakeStrength->Evaluate(mShakeElapsed);
    if (_ShakeRotationStrength)
      rotation_offset =
          mShakeRotationRange * mShakeRotationStrength * _ShakeRotationStrength->Evaluate(mShakeElapsed);
  } else {
    mShakeElapsed = 0;
    mShakeDuration = 0;
  }
  // A NaN written to the position would survive Undo, because subtracting it again still gives
  // NaN.
  if (!IsFinite(position_offset)) position_offset = Vector3(0);
  if (!IsFinite(rotation_offset)) rotation_offset = Vector3(0);
  mRotationWithoutShake = camera.rotation();
  camera.SetPosition(camera.position() + position_offset);
  camera.SetRotation(mRotationWithoutShake * Euler(rotation_offset));
  applied_position_ = position_offset;
  applied_ = true;
}

}  // namespace ormo::entity
