// PostProcessChangingEffect: a scene volume that blends the six basic colour-grading values of the main
// camera's stack towards those of its own profile while the player is inside, and back to the shared start
// values when the player leaves. It hears the player only while the render settings allow colour grading.
#pragma once

#include "engine/assets/asset.h"
#include "engine/render/post/post_process_profile.h"
#include "render/scene/blend_volume.h"

namespace ormo::render {

enum class PostPrcessChangingState : int32_t {
  Entering = blend::kEntering,
  EnterComplete = blend::kIn,
  Leaving = blend::kLeaving,
  LeaveComplete = blend::kOut,
};

class PostProcessChangingEffect : public BlendVolume<PostProcessChangingEffect, PostPrcessChangingState> {
 public:
  // The targets, as content holds them: a profile or its JSON.
  engine::AssetRef<engine::PostProcessProfile> enterPostProcessProfile;

  static void SaveBeginPostProcessParams();
  static const engine::ColorGradingModel::BasicSettings& beginBasic();
  // The profile of the main camera's stack, or the one found last.
  static engine::PostProcessProfile* CurrentProfile();

  static void SaveBegin() { SaveBeginPostProcessParams(); }
  bool Accepts(bool entering);
  void Apply(float fraction, bool forward);
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("PostProcessChangingEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterChangeTime", &PostProcessChangingEffect::enterChangeTime,
               engine::Says("seconds the profile blends in on entering"));
    type.Saved("leaveChangeTime", &PostProcessChangingEffect::leaveChangeTime,
               engine::Says("seconds it blends back on leaving"));
    type.Saved("enterPostProcessProfile", &PostProcessChangingEffect::enterPostProcessProfile,
               engine::Says("the post-processing profile inside the area"));
  }

 private:
  const engine::ColorGradingModel::BasicSettings* Targets();
  engine::AssetRef<engine::PostProcessProfile> targets_;  // read once from the content's profile
};

}  // namespace ormo::render
