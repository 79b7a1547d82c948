// StaticBatching: joins the meshes of objects that stay still into one mesh under a root, so that objects
// sharing a material draw as one. The joined mesh is in the root's space and has one sub-mesh per distinct
// material; a new child of the root shows it, and the originals' renderers are switched off. Moving the
// originals afterwards moves nothing on screen. Main thread only.
#pragma once

#include <vector>

namespace ormo::engine {

class SceneObject;

class StaticBatching {
 public:
  // Objects without a mesh filter's mesh or a mesh renderer are left as they are. Answers the object that
  // shows the joined mesh, or null when nothing was joined.
  static SceneObject* Combine(const std::vector<SceneObject*>& objects, SceneObject* root);
};

}  // namespace ormo::engine
