// The animation assets: a clip, and a controller with its states. Each wraps the plain data that the
// animator's state machine shares, so that loaded content is counted and unloaded like any other asset.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/assets/asset.h"

namespace ormo::engine {

class AnimationClipAsset final : public Asset {
 public:
  std::shared_ptr<AnimationClip> clip = std::make_shared<AnimationClip>();

  float length() const { return clip->length; }
  float frameRate() const { return clip->frame_rate; }
  bool isLooping() const { return clip->looping(); }

  static void Describe(auto& type) {
    type.Named("AnimationClip");
    type.Base(of<Asset>);
    type.Property("length", &AnimationClipAsset::length, Says("the clip's length in seconds"));
    type.Property("frameRate", &AnimationClipAsset::frameRate,
                  Says("the frames a second the clip was made at"));
    type.Property("isLooping", &AnimationClipAsset::isLooping,
                  Says("whether the clip starts over when it reaches its end"));
  }
};

class AnimatorControllerAsset final : public Asset {
 public:
  // Prepared: every animator that takes it shares it as it stands.
  std::shared_ptr<const AnimatorController> controller;
  // The clip assets its states play, held while it is loaded.
  std::vector<AssetRef<AnimationClipAsset>> clips;

  void DropReferences() override { clips.clear(); }

  // Each clip that a state plays, once, in the order of the layers and states.
  std::vector<const AnimationClip*> animationClips() const;

  static void Describe(auto& type) {
    type.Named("AnimatorController");
    type.Base(of<Asset>);
  }
};

}  // namespace ormo::engine
