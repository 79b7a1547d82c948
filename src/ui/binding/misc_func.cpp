/*
 * Walks a subtree to move its nodes to another layer, and writes a render queue into the material
 * of one node's graphic or of a whole subtree's graphics.
 */
#include "ui/binding/misc_func.h"

#include <algorithm>

#include "core/utility/qv_node_traveler.h"
#include "core/world/layer_mask.h"
#include "engine/ui/graphic.h"

namespace ormo::ui {

void MiscFunc::SetUIActiveByLayer(engine::SceneObject* goRoot, bool bActive,
                                  const std::vector<engine::SceneObject*>& listIgnore) {
  if (!goRoot) return;
  const int layer = core::LayerMask::LayerNumber(bActive ? "UI" : "UIHide");
  core::QvNodeTraveler::TravelNodeStep(&goRoot->transform(), [&](engine::Transform* node) {
    engine::SceneObject& object = node->sceneObject();
    // Matching is by address, so a null entry in the list matches nothing.
    if (std::find(listIgnore.begin(), listIgnore.end(), &object) != listIgnore.end()) {
      if (object.activeFlag() != bActive) object.SetActive(bActive);
      return false;
    }
    // No earlier layer is remembered: showing again puts each node reached here on "UI", whatever
    // layer it had before hiding.
    object.SetLayer(layer);
    return true;
  });
}

void MiscFunc::SetUIRenderQueue(engine::SceneObject* goRoot, int iQueue, bool bModifyChild) {
  if (!goRoot) return;
  if (!bModifyChild) {
    if (auto* graphic = goRoot->GetComponent<engine::Graphic>(); graphic && graphic->material())
      graphic->material()->render_queue = iQueue;
    return;
  }
  // The queue is written to the material, so graphics that return the same material change
  // together.
  for (engine::Graphic* graphic : goRoot->GetComponentsInChildren<engine::Graphic>(true))
    if (graphic->material()) graphic->material()->render_queue = iQueue;
}

}  // namespace ormo::ui
