// FpsInfo: a small on-screen label with the profiling manager's frame rate, centred near the top of the
// screen. Main thread only.
#pragma once

#include "engine/describe/class_info.h"
#include "engine/math/geometry.h"
#include "engine/ui/immediate/gui.h"

namespace ormo::app {

class FpsInfo final : public engine::ImmediateGuiComponent {
 public:
  static constexpr const char* FpsFormation = "Fps : {0}";
  static constexpr int kFontSize = 15;

  engine::LabelStyle style;
  Rect rect;

  void Awake() override;
  void OnEnable() override;
  void OnDrawGui() override;

  static void Describe(auto& type) {
    type.Named("FpsInfo");
    type.Base(engine::of<engine::ImmediateGuiComponent>);
  }

 private:
  bool placed_ = false;
};

}  // namespace ormo::app
