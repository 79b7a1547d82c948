/*
 * Blends the basic colour grading of the main camera's profile between a shared start record and a
 * private copy of this volume's profile. The base's OnEnable saves the start values, and its
 * Update drives Apply. Triggers count only while the render settings allow colour grading.
 */
#include "render/scene/post_process_changing_effect.h"

#include "engine/base/global.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/post/post_process_stack.h"
#include "render/post/camera_stack.h"
#include "render/settings/render_setting.h"

namespace ormo::render {
namespace {

using Basic = engine::ColorGradingModel::BasicSettings;

struct Shared {
  Basic begin;
  engine::Handle<engine::PostProcessProfile> current;
};

Global<Shared> shared;

}  // namespace

engine::PostProcessProfile* PostProcessChangingEffect::CurrentProfile() {
  Shared& s = *shared;
  // The stack is asked again at each call, so a replaced profile is picked up; without a stack,
  // the last profile found serves while it exists.
  if (engine::PostProcessStack* stack = StackOf(engine::Camera::main())) s.current = stack->profile();
  return s.current.get();
}

void PostProcessChangingEffect::SaveBeginPostProcessParams() {
  if (engine::PostProcessProfile* profile = CurrentProfile())
    shared->begin = profile->colorGrading.settings.basic;
}

const Basic& PostProcessChangingEffect::beginBasic() { return shared->begin; }

bool PostProcessChangingEffect::Accepts(bool) {
  const RenderSetting* setting = RenderSetting::Instance();
  return setting && setting->allowColorGrading;
}

const Basic* PostProcessChangingEffect::Targets() {
  // The copy is made on first use and then kept, so assigning another enterPostProcessProfile
  // later does not change the targets.
  if (!targets_.get() && enterPostProcessProfile.get())
    targets_ = engine::PostProcessProfile::CopyOf(enterPostProcessProfile.get());
  const engine::PostProcessProfile* profile = targets_.get();
  return profile ? &profile->colorGrading.settings.basic : nullptr;
}

void PostProcessChangingEffect::Apply(float fraction, bool forward) {
  engine::PostProcessProfile* profile = CurrentProfile();
  const Basic* target = Targets();
  // Nothing is written in this case, yet the base's Update still moves the state on when the time
  // is over.
  if (!profile || !target) return;
  const Basic& from = forward ? shared->begin : *target;
  const Basic& to = forward ? *target : shared->begin;
  Basic& basic = profile->colorGrading.settings.basic;
  basic.postExposure = Lerp(from.postExposure, to.postExposure, fraction);
  basic.temperature = Lerp(from.temperature, to.temperature, fraction);
  basic.tint = Lerp(from.tint, to.tint, fraction);
  basic.hueShift = Lerp(from.hueShift, to.hueShift, fraction);
  basic.saturation = Lerp(from.saturation, to.saturation, fraction);
  basic.contrast = Lerp(from.contrast, to.contrast, fraction);
}

void PostProcessChangingEffect::OnDestroy() {
  if (engine::PostProcessProfile* own = targets_.get()) {
    // The handle is cleared before the unload, so the member never refers to an unloaded copy.
    targets_ = nullptr;
    engine::Asset::Unload(own);
  }
}

}  // namespace ormo::render
