// The skin of a mesh source (".mesh"): the bind pose of each bone slot and the bones that each position
// follows, read into the mesh that the packer writes. docs/content.md shows the form.
#pragma once

#include "engine/assets/mesh.h"
#include "tools/pack/json_field.h"

namespace ormo::pack {

// Reads "bindPoses" and "boneWeights" of `root` into `mesh`, whose positions are read already. A mesh with
// neither has no skin; one without the other, or with a value that makes no skin, throws PackError naming
// the field.
void ImportSkin(const JsonField& root, engine::Mesh& mesh);

}  // namespace ormo::pack
