// CameraShake: the one shake slot of a camera rig. A shake moves the camera along a direction in its own
// axes and tilts it by Euler weights, each scaled by a range and an envelope curve over the seconds since it
// began; a new shake replaces the running one, and only the latest id can stop it. The rig calls Undo before
// it places the camera and Apply after, so the tilt of one frame never carries into the next.
//
// A value inside its rig; main thread only.
#pragma once

#include <optional>

#include "engine/animation/curve.h"
#include "engine/math/math.h"

namespace ormo::engine {
class Transform;
}  // namespace ormo::engine

namespace ormo::entity {

struct CameraShake {
  std::optional<engine::AnimationCurve> _ShakeStrength = engine::AnimationCurve::Constant(0, 1, 0);
  std::optional<engine::AnimationCurve> _ShakeRotationStrength = engine::AnimationCurve::Constant(0, 1, 0);
  Quaternion mRotationWithoutShake{1, 0, 0, 0};
  int mShakeID = 0;
  float mShakeElapsed = 0;   // seconds into the running shake
  float mShakeDuration = 0;  // seconds; 0 = no shake
  float mShakeRange = 0.05f;
  Vector3 mShakeStrength{0};  // direction and weight, camera axes
  float mShakeRotationRange = 0;
  Vector3 mShakeRotationStrength{0};  // Euler weights, degrees
  bool m_IgnoreShake = false;

  // Starts a shake and answers its id. Either curve may be missing, which turns that half off.
  int Shake(float duration, float range, const Vector3& strength, std::optional<engine::AnimationCurve> curve,
            float rotationRange, const Vector3& rotationStrength,
            std::optional<engine::AnimationCurve> rotationCurve);
  void StopShake(int shakeID);

  // Takes last frame's offsets off the camera: the tilt always, the displacement only when `placed` is
  // false (a rig that places the camera itself overwrites it anyway).
  void Undo(engine::Transform& camera, bool placed);
  // Advances the running shake by `deltaTime` and lays its offsets on the camera.
  void Apply(engine::Transform& camera, float deltaTime);

 private:
  Vector3 applied_position_{0};  // what Apply added to the position last
  bool applied_ = false;         // Apply changed the pose and Undo has not yet taken it off
};

}  // namespace ormo::entity
