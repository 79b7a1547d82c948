/*
 * Moves the fog of the current render settings between a shared start record and this volume's
 * enterFogInfo. The base's OnEnable saves the start, and its Update asks Ready before calling
 * Apply. While there are no render settings the blend state is kept, and the step is tried again
 * next frame.
 */
#include "render/scene/fog_effect.h"

#include "engine/base/global.h"
#include "engine/math/math.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"

namespace ormo::render {
namespace {

Global<FogParams> begin;

}  // namespace

void FogEffect::SaveBeginFogParams() {
  if (RenderSetting* setting = RenderSetting::Instance()) *begin = setting->fogParams;
}

const FogParams& FogEffect::beginFogParams() { return *begin; }

void FogEffect::CopyFogParamsFromRenderSetting() {
  if (RenderSetting* setting = RenderSetting::Instance()) enterFogInfo = setting->fogParams;
}

void FogEffect::ApplyFogParamsToRenderSetting() {
  if (RenderSetting* setting = RenderSetting::Instance()) {
    setting->fogParams = enterFogInfo;
    setting->UpdateFog();
  }
}

bool FogEffect::Ready() { return RenderSetting::Instance() != nullptr; }

// Leaving is accepted even while the view shows; otherwise a volume entered earlier would keep its
// fog after the player left.
bool FogEffect::Accepts(bool entering) { return !entering || !RenderSettingUI3D::Instance(); }

void FogEffect::Apply(float fraction, bool forward) {
  RenderSetting* setting = RenderSetting::Instance();
  if (!setting) return;
  const FogParams& from = forward ? *begin : enterFogInfo;
  const FogParams& to = forward ? enterFogInfo : *begin;
  // Both ends are stored apart from this record, so writing it does not shift the next frame's
  // blend.
  FogParams& fog = setting->fogParams;
  fog.fogColor = Lerp(from.fogColor, to.fogColor, fraction);
  fog.fogDensity = Lerp(from.fogDensity, to.fogDensity, fraction);
  fog.fogStartDistance = Lerp(from.fogStartDistance, to.fogStartDistance, fraction);
  fog.fogIncreaseRange = Lerp(from.fogIncreaseRange, to.fogIncreaseRange, fraction);
  fog.fogStartHeight = Lerp(from.fogStartHeight, to.fogStartHeight, fraction);
  fog.fogHeightDecreaseRange = Lerp(from.fogHeightDecreaseRange, to.fogHeightDecreaseRange, fraction);
  setting->UpdateFog();
}

}  // namespace ormo::render
