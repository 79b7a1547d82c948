// ExportJPG: a development component that checks the JPEG writer. At the end of its first frame it writes a
// 200 x 200 picture of random colours to the data folder + "/ExportAssets/MapExport/Test.jpg". Main thread.
#pragma once

#include "engine/describe/class_info.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace ormo::app {

class ExportJPG final : public engine::Component {
 public:
  static constexpr int kSide = 200;
  static constexpr const char* kFile = "/ExportAssets/MapExport/Test.jpg";

  void Start() override;

  static void Describe(auto& type) {
    type.Named("ExportJPG");
    type.Base(engine::of<engine::Component>);
  }

 private:
  static engine::Routine Export();
};

}  // namespace ormo::app
