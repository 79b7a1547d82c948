// Empty4Raycast: a graphic that draws nothing and is hit by raycasts over its rectangle, for invisible
// touch areas. Main thread only.
#pragma once

#include "engine/ui/graphic.h"

namespace ormo::ui {

class Empty4Raycast : public engine::Graphic {
 public:
  static void Describe(auto& type) {
    type.Named("Empty4Raycast");
    type.Base(engine::of<engine::Graphic>);
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override { mesh.Clear(); }
};

}  // namespace ormo::ui
