// The first component of the client to run, on the boot object. Once per process it commits a staged update
// that an earlier run finished, reads the packaged configuration for its application version, keeps the
// version marker under "<data>/ver/" (removing the previous version's code update on a new version), and then
// adds the start-up component registered as "Engine.GameInit" to its own object.
//
// Class-wide state survives a second boot object in the same process, which starts nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/describe/class_info.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace ormo::app {

class AppDriver final : public engine::Component {
 public:
  static constexpr std::string_view kStartupClass = "Engine.GameInit";
  static constexpr std::string_view kModuleNamespace = "Engine.";

  void Awake() override { DoAwake(); }
  void DoAwake();

  // The commit and version check; also run on its own by tests.
  static engine::Routine CheckVerFile();

  // The class of that name among the client's registered components, once the boot has loaded them; none
  // before.
  static const engine::ClassInfo* GetScript(std::string_view name);
  // Whether this run is the first of a new application version and its code update was removed.
  static bool IsDelOldFile();

  static void Describe(auto& type) {
    type.Named("AppDriver");
    type.Base(engine::of<engine::Component>);
    type.Static("IsDelOldFile", &AppDriver::IsDelOldFile,
                engine::Says(
                    "", "true in the first run of a new application version, whose code update was removed"));
  }

 private:
  static engine::Routine LoadAppDLL(AppDriver* self);
};

}  // namespace ormo::app
