// CameraFollowForDesign: an orbit camera for designers to tune a framing by hand. The camera circles its
// role at `Radius` and `Height` about the role's point `OffsetRole`, at the angle `Radian`, looking at that
// point. With `changeByDistance` the designer edits `Distance` and the elevation angle holds; with
// `fovRangeLock` the designer edits `CameraFov` and the framed size at the look-at point holds (a dolly
// zoom). It shakes as the follow camera does and has no handlers.
//
// Placed in scenes; nothing calls it from code or scripts. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "entity/camera/camera_shake.h"

namespace ormo::entity {

class CameraFollowForDesign final : public engine::Component {
 public:
  engine::Handle<engine::Transform> role;
  Vector3 OffsetRole{0, 0.8f, 0};
  float Height = 9;
  float Radius = 17.5f;
  float Radian = 11;  // radians
  bool changeByDistance = false;
  float Distance = 20;
  float fovRange = 0;  // half the framed size at the look-at point
  bool fovRangeLock = false;
  float CameraFov = 35;  // degrees
  engine::Handle<engine::Camera> cameraComp;
  Vector3 targetPos{0};
  Vector3 cameraPos{0};
  float lastRadius = 0;
  float lastRadian = 0;
  float lastHeight = 0;
  Vector3 lastCameraPos{0};
  Vector3 lastLookAtPos{0};
  float lastCameraFov = 0;
  bool m_IsSmoothFollow = false;
  float m_SmoothFollowSpeed = 0;

  int Shake(float rDuration, float rRange, Vector3 rStrength,
            std::optional<engine::AnimationCurve> rStrenghtCurve, float rRotationRange,
            Vector3 rRotationStrength, std::optional<engine::AnimationCurve> rRotationStrenghtCurve) {
    return m_shake.Shake(rDuration, rRange, rStrength, std::move(rStrenghtCurve), rRotationRange,
                         rRotationStrength, std::move(rRotationStrenghtCurve));
  }
  void StopShake(int shakeID) { m_shake.StopShake(shakeID); }
  void SetIgnoreShake(bool ignore) { m_shake.m_IgnoreShake = ignore; }
  const CameraShake& shake() const { return m_shake; }

  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("CameraFollowForDesign");
    type.Base(engine::of<engine::Component>);
    type.Saved("role", &CameraFollowForDesign::role, engine::Says("the followed object"));
    type.Saved("OffsetRole", &CameraFollowForDesign::OffsetRole,
               engine::Says("the look-at point's offset from the role"));
    type.Saved("Height", &CameraFollowForDesign::Height,
               engine::Says("the camera's height above the look-at point"));
    type.Saved("Radius", &CameraFollowForDesign::Radius,
               engine::Says("the camera's horizontal distance from it"));
    type.Saved("Radian", &CameraFollowForDesign::Radian,
               engine::Says("the camera's heading about the role, in radians"));
    type.Saved("changeByDistance", &CameraFollowForDesign::changeByDistance,
               engine::Says("edit Distance and keep the elevation angle"));
    type.Saved("Distance", &CameraFollowForDesign::Distance,
               engine::Says("the camera's straight distance from the look-at point"));
    type.Saved("fovRangeLock", &CameraFollowForDesign::fovRangeLock,
               engine::Says("edit CameraFov and keep the framed size"));
    type.Saved("CameraFov", &CameraFollowForDesign::CameraFov,
               engine::Says("the camera's field of view in degrees"));
    type.Saved("m_IsSmoothFollow", &CameraFollowForDesign::m_IsSmoothFollow,
               engine::Says("glide toward the target position instead of jumping"));
    type.Saved("m_SmoothFollowSpeed", &CameraFollowForDesign::m_SmoothFollowSpeed,
               engine::Says("the glide's factor per second"));
  }

 private:
  // The designer's edit of this frame, turned into `Height`, `Radius` and `Distance`; answers whether the
  // bookkeeping of the last pose is to follow.
  bool ApplyMode();
  void Orbit();

  CameraShake m_shake;
  bool booked_ = false;  // the bookkeeping has recorded a pose at least once
};

}  // namespace ormo::entity
