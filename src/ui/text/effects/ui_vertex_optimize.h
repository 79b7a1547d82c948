// UIVertexOptimize: drops every triangle of a graphic's stream that repeats an earlier one vertex for
// vertex, in order (outline effects stack copies that coincide where their offsets cancel). It works
// whether or not it is enabled. Main thread only.
#pragma once

#include "engine/ui/graphic.h"

namespace ormo::ui {

class UIVertexOptimize : public engine::MeshEffect {
 public:
  void ModifyMesh(std::vector<engine::UIVertex>& stream) override;

  static void Describe(auto& type) {
    type.Named("UIVertexOptimize");
    type.Base(engine::of<engine::MeshEffect>);
  }
};

}  // namespace ormo::ui
