// CameraFollow: the world's follow camera, on the scene's main camera. Late in every frame it puts the
// camera at the followed role plus `offset`, turns it to `rotation`, smooths the move when asked, lays the
// running shake over the result and then runs the after-camera handlers, which project their targets with
// the camera's final pose of the frame (the world-to-UI followers).
//
// The handler list is process-wide and outlives every camera: handlers stay until removed and run while any
// follow camera runs its late step. It recycles its nodes, so followers that come and go allocate nothing
// once warm, and the walk survives handlers that remove themselves, each other or add more (those wait
// for the next frame). Handlers of a script machine that a restart replaced are dropped unrun. Main thread
// only.
#pragma once

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "entity/camera/camera_shake.h"

namespace ormo::entity {

using UpdateAfterCamera = engine::Callback<void()>;

class CameraFollow final : public engine::Component {
 public:
  engine::Handle<engine::Transform> role;
  Vector3 offset{0, 10.1f, -13.1f};  // camera position relative to the role, world axes
  Vector3 rotation{35, 0, 0};        // Euler degrees
  Vector3 targetPos{0};
  bool m_IsSmoothFollow = false;
  float m_SmoothFollowSpeed = 0;  // lerp factor per second
  float distance = 0;             // camera to role; |offset| once started

  void SetIsSmoothFollow(bool on) { m_IsSmoothFollow = on; }
  void SetSmoothFollowSpeed(float speed) { m_SmoothFollowSpeed = speed; }
  void SetIgnoreShake(bool ignore) { m_shake.m_IgnoreShake = ignore; }
  bool isSmoothFollow() const { return m_IsSmoothFollow; }
  float smoothFollowSpeed() const { return m_SmoothFollowSpeed; }
  bool ignoreShake() const { return m_shake.m_IgnoreShake; }

  // The follow step alone: nothing without a role.
  void UpdateCamera();
  int Shake(float rDuration, float rRange, Vector3 rStrength,
            std::optional<engine::AnimationCurve> rStrenghtCurve, float rRotationRange,
            Vector3 rRotationStrength, std::optional<engine::AnimationCurve> rRotationStrenghtCurve);
  void StopShake(int shakeID) { m_shake.StopShake(shakeID); }
  // Orbits the camera about the line through the role along `axis`; nothing without a role.
  void RotateCameraAroundRole(float angle, Vector3 axis);
  void SetCameraRotateX(float angel) { rotation.x += angel; }
  void SetDistance(float dis);
  // `offsetDis` in the camera's horizontal frame: x to its right, z ahead.
  void SetOffset(Vector3 offsetDis);

  static void AddHandler(UpdateAfterCamera handler);
  static void RemoveHandler(UpdateAfterCamera handler);
  // Registered handlers, for tests and diagnostics.
  static int HandlerCount();

  const CameraShake& shake() const { return m_shake; }
  CameraShake& shake() { return m_shake; }

  void Start() override;
  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("CameraFollow");
    type.Base(engine::of<engine::Component>);
    type.Saved("role", &CameraFollow::role,
               engine::Says("the followed object; nothing moves while it is missing"));
    type.Saved("offset", &CameraFollow::offset,
               engine::Says("the camera's position relative to the role, on world axes"));
    type.Saved("rotation", &CameraFollow::rotation,
               engine::Says("the camera's orientation as Euler angles in degrees"));
    type.Property("IgnoreShake", &CameraFollow::ignoreShake, &CameraFollow::SetIgnoreShake,
                  engine::Says("while true, shakes neither advance nor show (write only)"));
    type.Property("IsSmoothFollow", &CameraFollow::isSmoothFollow, &CameraFollow::SetIsSmoothFollow,
                  engine::Says("glide toward the role instead of jumping (write only)"));
    type.Property("SmoothFollowSpeed", &CameraFollow::smoothFollowSpeed, &CameraFollow::SetSmoothFollowSpeed,
                  engine::Says("the glide's factor per second (write only)"));
    type.Method("UpdateCamera", &CameraFollow::UpdateCamera,
                engine::Says("", "runs the follow step now; nothing without a role"));
    type.Method("Shake", &CameraFollow::Shake,
                engine::Says("rDuration, rRange, rStrength, rStrenghtCurve, rRotationRange, "
                             "rRotationStrength, rRotationStrenghtCurve",
                             "shakes the camera for rDuration seconds, by position and rotation, each half "
                             "off when its curve is nil; gives the shake's id"));
    type.Method("StopShake", &CameraFollow::StopShake,
                engine::Says("shakeID", "stops the shake when it is the latest one"));
    type.Method("RotateCameraAroundRole", &CameraFollow::RotateCameraAroundRole,
                engine::Says("angle, axis", "orbits the camera about the role by angle degrees"));
    type.Method("SetCameraRotateX", &CameraFollow::SetCameraRotateX,
                engine::Says("angel", "tilts the camera by angel degrees"));
    type.Method("SetDistance", &CameraFollow::SetDistance,
                engine::Says("dis", "moves the camera dis nearer or farther along its offset"));
    type.Method(
        "SetOffset", &CameraFollow::SetOffset,
        engine::Says("offsetDis", "moves the offset by a vector in the camera's heading: x right, z ahead"));
    type.Static("AddHandler", &CameraFollow::AddHandler,
                engine::Says("handler", "handler() runs each frame after the follow camera has moved"));
    type.Static("RemoveHandler", &CameraFollow::RemoveHandler,
                engine::Says("handler", "removes that handler"));
  }

 private:
  static void UpdateHandler();

  CameraShake m_shake;
};

// The main camera's follow camera, or null.
CameraFollow* MainCameraFollow();

}  // namespace ormo::entity
