// FogEffect: a scene volume that blends the scene's fog towards its own while the player is inside, and
// back to the start values, which every fog volume shares, when the player leaves. Writes the fog record of
// the current render settings and pushes it. Ignores the player walking in while a UI 3D view shows.
#pragma once

#include "render/scene/blend_volume.h"

namespace ormo::render {

enum class FogState : int32_t {
  EnterFog = blend::kEntering,
  InFog = blend::kIn,
  LeaveFog = blend::kLeaving,
  OutFog = blend::kOut,
};

class FogEffect : public BlendVolume<FogEffect, FogState> {
 public:
  FogParams enterFogInfo;

  // The shared start values, copied from the current render settings.
  static void SaveBeginFogParams();
  static const FogParams& beginFogParams();
  void CopyFogParamsFromRenderSetting();
  void ApplyFogParamsToRenderSetting();

  static void SaveBegin() { SaveBeginFogParams(); }
  bool Ready();
  bool Accepts(bool entering);
  void Apply(float fraction, bool forward);

  static void Describe(auto& type) {
    type.Named("FogEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterChangeTime", &FogEffect::enterChangeTime,
               engine::Says("seconds the fog blends in on entering"));
    type.Saved("leaveChangeTime", &FogEffect::leaveChangeTime,
               engine::Says("seconds it blends back on leaving"));
    type.Saved("enterFogInfo", &FogEffect::enterFogInfo, engine::Says("the fog inside the area"));
  }
};

}  // namespace ormo::render
