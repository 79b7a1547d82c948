/*
 * Drives the follow camera's smoothing speed from a countdown. OnEnable finds the camera and works
 * out the slope, Update advances both speed and countdown, and OnDisable switches smoothing off
 * through the same handle.
 */
#include "entity/camera/smooth_follow_camera.h"

#include "engine/describe/describe.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "entity/camera/camera_follow.h"

namespace ormo::entity {
namespace {

// Named by content only.
const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<SmoothFollowCamera>()), true);

}  // namespace

void SmoothFollowCamera::OnEnable() {
  (void)kRegistered;
  m_CameraFollowCOM = MainCameraFollow();
  CameraFollow* follow = m_CameraFollowCOM.get();
  if (!follow) {
    sceneObject().SetActive(false);
    return;
  }
  // Counts down on a copy, so the saved time is intact for the next enable.
  m_Time = time;
  follow->SetIsSmoothFollow(true);
  follow->SetSmoothFollowSpeed(speed);
  m_CurrentSpeed = speed;
  // A time of 0 leaves the speed as it is; the next frame ends the smoothing anyway.
  const float rise = static_cast<float>(engine::Application::targetFrameRate()) - speed;
  // With a target of 60 frames, a speed of 10 and a time of 2, this is 25 per second, so the speed
  // is 35 after one second.
  m_SpeedAdd = time > 0 ? rise / time : 0;
}

void SmoothFollowCamera::Update() {
  m_Time -= engine::Time::deltaTime();
  CameraFollow* follow = m_CameraFollowCOM.get();
  if (!follow || m_Time <= 0) {
    sceneObject().SetActive(false);
    return;
  }
  m_CurrentSpeed += m_SpeedAdd * engine::Time::deltaTime();
  follow->SetSmoothFollowSpeed(m_CurrentSpeed);
}

void SmoothFollowCamera::OnDisable() {
  if (CameraFollow* follow = m_CameraFollowCOM.get()) follow->SetIsSmoothFollow(false);
}

}  // namespace ormo::entity
