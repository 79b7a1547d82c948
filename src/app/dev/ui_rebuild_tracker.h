// UIRebuildTracker: a development component that tells, every frame, which UI elements will rebuild their
// meshes in this frame's layout phase and on which canvas, one engine console line each. Main thread.
#pragma once

#include "engine/describe/class_info.h"
#include "engine/scene/component.h"

namespace ormo::app {

class UIRebuildTracker final : public engine::Component {
 public:
  void Update() override;

  static void Describe(auto& type) {
    type.Named("UIRebuildTracker");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::app
