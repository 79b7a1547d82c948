/*
 * Each late frame turns the designer's edited fields into a camera pose around the role. ApplyMode
 * picks which fields are input and derives the others, and Orbit places the camera from the
 * result. The `last` fields carry the reference from frame to frame: a mode that holds a quantity
 * measures it from them and leaves them alone, so it does not drift.
 */
#include "entity/camera/camera_follow_for_design.h"

#include <cmath>

#include "engine/describe/describe.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

// Named by content only.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<CameraFollowForDesign>()), true);

// The elevation of a height over a radius, as atan(height / radius); 0 for a camera on its target.
float Elevation(float height, float radius) {
  if (radius == 0) return height == 0 ? 0 : std::copysign(kPi / 2, height);
  return std::atan(height / radius);
}

float HalfAngleTangent(float fov_degrees) { return std::tan(fov_degrees * 0.5f * kDegToRad); }

}  // namespace

void CameraFollowForDesign::OnEnable() {
  (void)kRegistered;
  cameraComp = GetComponent<engine::Camera>();
  if (engine::Camera* camera = cameraComp.get()) CameraFov = camera->fieldOfView;
  // Seeds the elevation, so that a scene starting with `changeByDistance` on holds the angle of
  // its saved Height and Radius.
  lastHeight = Height;
  lastRadius = Radius;
  lastRadian = Radian;
}

void CameraFollowForDesign::LateUpdate() {
  // Orbit reads the camera's current position, for the bookkeeping and the glide, so it has to run
  // between Undo and Apply.
  m_shake.Undo(transform(), static_cast<bool>(role));
  Orbit();
  m_shake.Apply(transform(), engine::Time::deltaTime());
}

bool CameraFollowForDesign::ApplyMode() {
  const float elevation = Elevation(lastHeight, lastRadius);
  if (changeByDistance) {
    if (lastRadius == 0) {
      Height = Distance;
    } else if (lastHeight == 0) {
      Radius = Distance;
    } else {
      // Height 9 and Radius 17.5 give about 27.2 degrees; Distance 20 then yields Height 9.15 and
      // Radius 17.79.
      Height = Distance * std::sin(elevation);
      Radius = Distance * std::cos(elevation);
    }
    return true;
  }
  // The frame lock needs a pose to keep; until the bookkeeping has seen one it works as the plain mode.
  if (fovRangeLock && booked_) {
    // Half the framed size is tan(fov / 2) times distance. At 60 degrees and distance 10 it is
    // 5.77; widening to 90 degrees brings the camera to 5.77.
    fovRange = HalfAngleTangent(lastCameraFov) * glm::length(lastCameraPos - lastLookAtPos);
    const float tangent = HalfAngleTangent(CameraFov);
    const float reach = fovRange / tangent;
    // A field of view of 0 has no finite reach, so the previous Height, Radius and Distance stay.
    if (std::isfinite(reach) && tangent > 0) {
      Height = reach * std::sin(elevation);
      Radius = reach * std::cos(elevation);
      Distance = std::sqrt(Radius * Radius + Height * Height);
    }
    if (engine::Camera* camera = cameraComp.get()) camera->fieldOfView = CameraFov;
    return false;
  }
  Distance = std::sqrt(Radius * Radius + Height * Height);
  lastHeight = Height;
  lastRadius = Radius;
  lastRadian = Radian;
  return true;
}

void CameraFollowForDesign::Orbit() {
  engine::Transform* followed = role.get();
  if (!followed) return;
  engine::Transform& camera = transform();
  targetPos = followed->position() + OffsetRole;
  if (ApplyMode()) {
    lastCameraPos = camera.position();
    lastLookAtPos = targetPos;
    // Outside the lock the camera's own field of view is the source, so the lock starts from what
    // is on screen.
    if (engine::Camera* lens = cameraComp.get()) CameraFov = lens->fieldOfView;
    lastCameraFov = CameraFov;
    booked_ = true;
  }
  cameraPos = targetPos + Vector3(Radius * std::cos(Radian), Height, Radius * std::sin(Radian));
  Vector3 position = cameraPos;
  if (m_IsSmoothFollow)
    position = Lerp(camera.position(), cameraPos, engine::Time::deltaTime() * m_SmoothFollowSpeed);
  if (IsFinite(position)) camera.SetPosition(position);
  camera.LookAt(targetPos);
}

}  // namespace ormo::entity
