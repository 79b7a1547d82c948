// SmoothFollowCamera: smooths the follow camera for a while after an effect appears. Enabled, it turns the
// follow camera's smoothing on at `speed`; the lerp factor then rises linearly to the target frame rate
// (where one frame's factor reaches 1 and nothing is smoothed any more) over `time` seconds, after which
// the component deactivates its object, which turns smoothing off. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class CameraFollow;

class SmoothFollowCamera final : public engine::Component {
 public:
  float time = 0;  // seconds
  float speed = 10;
  float m_Time = 0;
  float m_SpeedAdd = 0;  // per second
  float m_CurrentSpeed = 0;
  engine::Handle<CameraFollow> m_CameraFollowCOM;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("SmoothFollowCamera");
    type.Base(engine::of<engine::Component>);
    type.Saved("time", &SmoothFollowCamera::time,
               engine::Says("seconds the follow camera glides instead of jumping"));
    type.Saved("speed", &SmoothFollowCamera::speed, engine::Says("the glide's starting speed"));
  }
};

}  // namespace ormo::entity
