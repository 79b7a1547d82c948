// QvModelRenderOnUI: moves a 3D model's renderers onto a UI layer ("UI", or "UI2") and re-bases their
// sorting orders so that the model's lowest renderer lands on `_RenderOrder` while the model keeps its
// own internal order (a model with negative orders is only shifted up). Each renderer's layer and order
// are recorded before the first move, so that a reset, or the component's destruction, gives them back.
//
// Scripts switch it on and change the order; the move happens in the next per-frame step. Main thread
// only.
#pragma once

#include <optional>
#include <vector>

#include "engine/object/handle.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace ormo::render {

class QvModelRenderOnUI final : public engine::Component {
 public:
  int32_t _RenderOrder = 0;  // the lowest sorting order the model gets
  bool isChange = false;
  bool renderOnUI2 = false;

  int32_t renderOrder() const { return _RenderOrder; }
  // A new value re-bases the orders in the next step.
  void SetRenderOrder(int32_t order);
  // Moves the model onto the layer in the next step; records are started unless a move already made them.
  void SwitchRenderToUI(bool onUI2);
  // Gives every recorded renderer that still exists its layer and order back, and forgets the records.
  void ResetRenderFromUI();
  int32_t minSortLayer() const { return m_MinSortLayer; }

  void Update() override;
  void OnDestroy() override { ResetRenderFromUI(); }

  static void Describe(auto& type) {
    type.Named("QvModelRenderOnUI");
    type.Base(engine::of<engine::Component>);
    type.Saved("_RenderOrder", &QvModelRenderOnUI::_RenderOrder);
    type.Field("_RenderOrder", &QvModelRenderOnUI::_RenderOrder);
    type.Field("isChange", &QvModelRenderOnUI::isChange);
    type.Field("renderOnUI2", &QvModelRenderOnUI::renderOnUI2);
    type.Property("renderOrder", &QvModelRenderOnUI::renderOrder, &QvModelRenderOnUI::SetRenderOrder);
    type.Property("m_MinSortLayer", &QvModelRenderOnUI::minSortLayer);
    type.Method("SwitchRenderToUI", &QvModelRenderOnUI::SwitchRenderToUI);
    type.Method("ResetRenderFromUI", &QvModelRenderOnUI::ResetRenderFromUI);
    type.Method("Update", &QvModelRenderOnUI::Update);
  }

 private:
  // A value recorded for one renderer.
  struct Recorded {
    engine::Handle<engine::Renderer> renderer;
    int value = 0;
  };
  using Records = std::vector<Recorded>;

  static const Recorded* Find(const Records& records, const engine::Renderer* renderer);

  // Each renderer's layer and sorting order before the first move; absent until the first switch, and again
  // after a reset. Both hold the same renderers.
  std::optional<Records> m_OriginalLayer;
  std::optional<Records> m_OriginalortOrder;
  int32_t m_MinSortLayer = 0;
};

}  // namespace ormo::render
