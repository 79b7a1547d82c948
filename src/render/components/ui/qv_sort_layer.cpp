/*
 * Collects the renderers once, then writes `_Order` to those still alive on each refresh.
 */
#include "render/components/ui/qv_sort_layer.h"

#include "engine/scene/scene_object.h"

namespace ormo::render {

void QvSortLayer::RefreshOrder() {
  if (!collected_) {
    collected_ = true;
    for (engine::Renderer* renderer : sceneObject().GetComponentsInChildren<engine::Renderer>(true))
      m_listR.emplace_back(renderer);
  }
  // Dead handles must go first, since the loop below dereferences each one unchecked.
  std::erase_if(m_listR, [](const engine::Handle<engine::Renderer>& renderer) { return !renderer; });
  for (const engine::Handle<engine::Renderer>& renderer : m_listR) renderer->sortingOrder = _Order;
}

}  // namespace ormo::render
