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
    type.Saved("_RenderOrder", &QvModelRenderOnUI::_RenderOrder,
               engine::Says("the lowest sorting order the model gets"));
    type.Field("_RenderOrder", &QvModelRenderOnUI::_RenderOrder,
               engine::Says("the lowest sorting order the model gets"));
    type.Field("isChange", &QvModelRenderOnUI::isChange,
               engine::Says("true while the model is drawn with the UI"));
    type.Field("renderOnUI2", &QvModelRenderOnUI::renderOnUI2, engine::Says("drawn by the second UI camera"));
    type.Property("renderOrder", &QvModelRenderOnUI::renderOrder, &QvModelRenderOnUI::SetRenderOrder,
                  engine::Says("the lowest sorting order the model gets"));
    type.Property("m_MinSortLayer", &QvModelRenderOnUI::minSortLayer,
                  engine::Says("the lowest order among its renderers"));
    type.Method("SwitchRenderToUI", &QvModelRenderOnUI::SwitchRenderToUI,
                engine::Says("onUI2", "draws the model with the UI, by the second UI camera when onUI2"));
    type.Method("ResetRenderFromUI", &QvModelRenderOnUI::ResetRenderFromUI,
                engine::Says("", "gives the renderers their layers and orders back"));
    type.Method("Update", &QvModelRenderOnUI::Update, engine::Says("", "the frame step that makes the move"));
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
