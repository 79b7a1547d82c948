// The design resolution that the UI and the splash are laid out for. The app driver sets it from the
// configuration at start-up. Class-wide and resettable; main thread.
#pragma once

#include "engine/describe/class_info.h"

namespace ormo::core {

class BASE_PREDEFINE {
 public:
  static constexpr int kDefaultWidth = 1334;
  static constexpr int kDefaultHeight = 750;

  static int REF_DESIGN_WIDTH();
  static void SetREF_DESIGN_WIDTH(int width);
  static int REF_DESIGN_HEIGHT();
  static void SetREF_DESIGN_HEIGHT(int height);

  static void Describe(auto& type) {
    type.Named("BASE_PREDEFINE");
    type.StaticProperty("REF_DESIGN_WIDTH", &BASE_PREDEFINE::REF_DESIGN_WIDTH,
                        &BASE_PREDEFINE::SetREF_DESIGN_WIDTH,
                        engine::Says("the UI design width, 1334 unless configured"));
    type.StaticProperty("REF_DESIGN_HEIGHT", &BASE_PREDEFINE::REF_DESIGN_HEIGHT,
                        &BASE_PREDEFINE::SetREF_DESIGN_HEIGHT,
                        engine::Says("the UI design height, 750 unless configured"));
  }
};

}  // namespace ormo::core
