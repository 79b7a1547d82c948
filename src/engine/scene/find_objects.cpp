/*
 * Searches the loaded scenes root by root and stops at the first match.
 */
#include "engine/scene/find_objects.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world_state.h"

namespace ormo::engine {

Component* FindComponentOfClass(const ClassInfo& type) {
  for (const world::SceneData& scene : world::state->scenes) {
    if (!scene.loaded) continue;
    for (Transform* root : scene.roots) {
      if (!root || root->destroyed()) continue;
      SceneObject& object = root->sceneObject();
      // An inactive root rules out its whole tree, since nothing below it can be active in the
      // hierarchy.
      if (!object.activeInHierarchy()) continue;
      if (Component* found = object.GetComponentInChildrenOf(type, false)) return found;
    }
  }
  return nullptr;
}

}  // namespace ormo::engine
