/*
 * Gathers the distinct clips a controller's states play, searching those already found. The
 * pointers are borrowed from the states, and an asset without a controller gives an empty list.
 */
#include "engine/animation/animation_assets.h"

#include <algorithm>

namespace ormo::engine {

std::vector<const AnimationClip*> AnimatorControllerAsset::animationClips() const {
  std::vector<const AnimationClip*> clips;
  if (!controller) return clips;
  for (const AnimatorLayer& layer : controller->layers)
    for (const AnimatorState& state : layer.states)
      if (state.clip && std::find(clips.begin(), clips.end(), state.clip.get()) == clips.end())
        clips.push_back(state.clip.get());
  return clips;
}

}  // namespace ormo::engine
