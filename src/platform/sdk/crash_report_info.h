// CrashReportInfo: a component that templates may carry. It takes itself off its object as soon as it is
// made and adds nothing to crash reports.
//
// Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::platform {

class CrashReportInfo final : public engine::Component {
 public:
  void Awake() override;

  static void Describe(auto& type) {
    type.Named("CrashReportInfo");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::platform
