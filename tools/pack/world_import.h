// The sources of the world's assets: animation clips (".anim"), animator controllers (".controller"),
// navigation meshes (".navmesh") and timelines (".timeline"), each a JSON file, turned into bundle records.
// docs/content.md shows them.
#pragma once

#include <functional>
#include <string>

#include "engine/assets/bundle/byte_io.h"
#include "tools/pack/json_field.h"

namespace ormo::pack {

// `name` is the clip's, by which animators' clip lists are searched: the file's name.
engine::Bytes ImportAnimationClip(const JsonField& root, const std::string& name);
// `clip` answers the reference position of the clip that a state's field names, or fails the field.
engine::Bytes ImportAnimatorController(const JsonField& root,
                                       const std::function<int(const JsonField&)>& clip);
// `clip` as for controllers, for the clips of animation tracks.
engine::Bytes ImportTimeline(const JsonField& root, const std::function<int(const JsonField&)>& clip);
// Bakes the mesh. Throws PackError for a mistake in the source or a level that nothing can walk.
engine::Bytes ImportNavMesh(const JsonField& root);

}  // namespace ormo::pack
