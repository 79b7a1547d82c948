// How clips and controllers are stored in bundles. A controller's record names the clip of each state by
// the position of that clip among the references of its bundle entry.
//
// Writing is for the content packer; reading runs when a bundle loads the asset. Any thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/assets/bundle/byte_io.h"

namespace ormo::engine {

Bytes WriteAnimationClipRecord(const AnimationClip& clip);
// Throws Error when the record is damaged.
std::shared_ptr<AnimationClip> ReadAnimationClipRecord(ByteSpan record);

// `clip_references[layer][state]`: the reference position of the state's clip, or -1 for none.
Bytes WriteAnimatorControllerRecord(const AnimatorController& controller,
                                    const std::vector<std::vector<int>>& clip_references);
// The controller without its clips, and the reference position of each state's clip. Throws Error when the
// record is damaged.
std::shared_ptr<AnimatorController> ReadAnimatorControllerRecord(
    ByteSpan record, std::vector<std::vector<int>>& clip_references);

}  // namespace ormo::engine
