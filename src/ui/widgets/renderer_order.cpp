/*
 * Copies renderOrder to the MeshRenderer found beside it; without one, waking does nothing.
 */
#include "ui/widgets/renderer_order.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {

void RendererOrder::Awake() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->sortingOrder = renderOrder;
}

}  // namespace ormo::ui
