// RendererOrder: gives a mesh renderer inside the UI a fixed sorting order, so that a 3D model or effect
// shows between the right UI layers. Applied once, when the component wakes; main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::ui {

class RendererOrder : public engine::Component {
 public:
  int renderOrder = 1;

  void Awake() override;

  static void Describe(auto& type) {
    type.Named("RendererOrder");
    type.Base(engine::of<engine::Component>);
    type.Saved("renderOrder", &RendererOrder::renderOrder,
               engine::Says("the mesh renderer's sorting order (1)"));
  }
};

}  // namespace ormo::ui
