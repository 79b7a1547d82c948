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
  if (m_Original)
    m_Original->clear();
  else
    m_Original.emplace();
  renderOnUI2 = onUI2;
  isChange = true;
}

const QvModelRenderOnUI::Original* QvModelRenderOnUI::Find(const engine::Renderer* renderer) const {
  for (const Original& original : *m_Original)
    if (original.renderer.get() == renderer) return &original;
  return nullptr;
}

void QvModelRenderOnUI::Update() {
  if (!isChange || !m_Original) return;
  isChange = false;
  const int layer = core::LayerMask::NameToLayer(renderOnUI2 ? "UI2" : "UI");
  const std::vector<engine::Renderer*> renderers =
      sceneObject().GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty()) return;

  int lowest = std::numeric_limits<int>::max();
  for (const engine::Renderer* renderer : renderers) {
    const Original* original = Find(renderer);
    lowest = std::min(lowest, original ? original->order : renderer->sortingOrder);
  }
  m_MinSortLayer = lowest;
  for (engine::Renderer* renderer : renderers) {
    if (!Find(renderer))
      m_Original->push_back({renderer, renderer->sceneObject().layer(), renderer->sortingOrder});
    if (layer >= 0) renderer->sceneObject().SetLayer(layer);
  }
  const int shift = m_MinSortLayer >= 0 ? _RenderOrder - m_MinSortLayer : _RenderOrder;
  for (engine::Renderer* renderer : renderers) renderer->sortingOrder = Find(renderer)->order + shift;
}

void QvModelRenderOnUI::ResetRenderFromUI() {
  if (!m_Original) return;
  for (const Original& original : *m_Original) {
    engine::Renderer* renderer = original.renderer.get();
    if (!renderer) continue;
    renderer->sceneObject().SetLayer(original.layer);
    renderer->sortingOrder = original.order;
  }
  m_Original.reset();
}

}  // namespace ormo::render
