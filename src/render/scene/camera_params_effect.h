// CameraParamsEffect: a scene volume that blends the follow camera's offset and rotation and the main
// camera's field of view towards its own while the player is inside, and back to the start values, which
// every camera volume shares, when the player leaves. The follow camera then places the camera with them.
// Without a follow camera nothing is written. Main thread only.
#pragma once

#include "engine/math/math.h"
#include "render/scene/blend_volume.h"

namespace ormo::entity {
class CameraFollow;
}

namespace ormo::render {

enum class CameraAreaState : int32_t {
  Entering = blend::kEntering,
  In = blend::kIn,
  Leaving = blend::kLeaving,
  Out = blend::kOut,
};

class CameraParamsEffect : public BlendVolume<CameraParamsEffect, CameraAreaState> {
 public:
  Vector3 targetOffset{0, 8.6f, -12.7f};
  Vector3 targetRotation{30, 0, 0};  // Euler degrees, blended angle by angle
  float targetFov = 43;              // degrees

  struct Begin {
    Vector3 offset{0};
    Vector3 rotation{0};
    float fov = 0;
  };

  // Copies the camera values, not the fog, into the shared start values; nothing without a follow camera.
  static void SaveBeginFogParams();
  static const Begin& begin();
  // The main camera's follow camera, found again once the cached one is gone; null without one.
  static entity::CameraFollow* Follow();

  static void SaveBegin() { SaveBeginFogParams(); }
  void Apply(float fraction, bool forward);

  static void Describe(auto& type) {
    type.Named("CameraParamsEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterChangeTime", &CameraParamsEffect::enterChangeTime,
               engine::Says("seconds the camera blends in on entering"));
    type.Saved("leaveChangeTime", &CameraParamsEffect::leaveChangeTime,
               engine::Says("seconds it blends back on leaving"));
    type.Saved("targetOffset", &CameraParamsEffect::targetOffset,
               engine::Says("the follow camera's offset inside the area"));
    type.Saved("targetRotation", &CameraParamsEffect::targetRotation,
               engine::Says("its Euler angles inside the area"));
    type.Saved("targetFov", &CameraParamsEffect::targetFov,
               engine::Says("its field of view inside the area"));
  }
};

}  // namespace ormo::render
