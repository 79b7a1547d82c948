/*
 * Switching and order changes only raise a flag; Update then does the work in passes over the
 * renderers below. It finds the lowest order, records renderers not seen before and sets the
 * layer, then writes the shifted orders. The two record lists also tell whether the model is moved
 * at all: without them Update does nothing.
 */
#include "render/components/ui/qv_model_render_on_ui.h"

#include <algorithm>
#include <limits>

#include "core/world/layer_mask.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

void QvModelRenderOnUI::SetRenderOrder(int32_t order) {
  if (order == _RenderOrder) return;
  _RenderOrder = order;
  isChange = true;
}

void QvModelRenderOnUI::SwitchRenderToUI(bool onUI2) {
  // A switch while already moved (say from "UI" to "UI2") keeps the records: taken afresh they would hold
  // the UI layer and the shifted orders, and a reset could no longer give the model its own back.
  if (!m_OriginalLayer || !m_OriginalortOrder) {
    m_OriginalLayer.emplace();
    m_OriginalortOrder.emplace();
  }
  renderOnUI2 = onUI2;
  isChange = true;
}

const QvModelRenderOnUI::Recorded* QvModelRenderOnUI::Find(const Records& records,
                                                           const engine::Renderer* renderer) {
  for (const Recorded& record : records)
    if (record.renderer.get() == renderer) return &record;
  return nullptr;
}

void QvModelRenderOnUI::Update() {
  // The flag stays raised while there are no records, so an order set before the first switch is
  // not lost.
  if (!isChange || !m_OriginalLayer || !m_OriginalortOrder) return;
  isChange = false;
  const int layer = core::LayerMask::LayerNumber(renderOnUI2 ? "UI2" : "UI");
  const std::vector<engine::Renderer*> renderers =
      sceneObject().GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty()) return;

  int lowest = std::numeric_limits<int>::max();
  for (const engine::Renderer* renderer : renderers) {
    const Recorded* order = Find(*m_OriginalortOrder, renderer);
    // A renderer moved earlier counts with its recorded order, because its current one already
    // includes a shift.
    lowest = std::min(lowest, order ? order->value : renderer->sortingOrder);
  }
  m_MinSortLayer = lowest;
  for (engine::Renderer* renderer : renderers) {
    if (!Find(*m_OriginalortOrder, renderer)) {
      m_OriginalLayer->push_back({renderer, renderer->sceneObject().layer()});
      m_OriginalortOrder->push_back({renderer, renderer->sortingOrder});
    }
    // A negative layer number leaves the layers alone, but the orders are still re-based.
    if (layer >= 0) renderer->sceneObject().SetLayer(layer);
  }
  // With `_RenderOrder` 10, recorded orders 3 and 5 shift by 7 to 10 and 12; orders -2 and 1 shift
  // by 10 to 8 and 11.
  const int shift = m_MinSortLayer >= 0 ? _RenderOrder - m_MinSortLayer : _RenderOrder;
  // Starting from the recorded order keeps repeated moves from adding up.
  for (engine::Renderer* renderer : renderers)
    renderer->sortingOrder = Find(*m_OriginalortOrder, renderer)->value + shift;
}

void QvModelRenderOnUI::ResetRenderFromUI() {
  if (m_OriginalLayer)
    for (const Recorded& layer : *m_OriginalLayer)
      if (engine::Renderer* renderer = layer.renderer.get()) renderer->sceneObject().SetLayer(layer.value);
  if (m_OriginalortOrder)
    for (const Recorded& order : *m_OriginalortOrder)
      if (engine::Renderer* renderer = order.renderer.get()) renderer->sortingOrder = order.value;
  // Without records Update stays idle, and the next switch starts new ones.
  m_OriginalLayer.reset();
  m_OriginalortOrder.reset();
}

}  // namespace ormo::render
