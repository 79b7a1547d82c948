// The component of the persistent scene object "Loader": the host of the loaders' routines and of the
// serial job queue. It survives scene loads, and a restart of the client's managers does not stop its
// routines. Instance finds or makes it. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::resources {

class LoaderComponent : public engine::Component {
 public:
  static constexpr const char* kObjectName = "Loader";

  // The known instance; otherwise the component of the object "Loader", made (with the object) if need be.
  static LoaderComponent* Instance();

  void Awake() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("LoaderComponent");
    type.Base(engine::of<engine::Component>);
    type.StaticProperty(
        "Instance", &LoaderComponent::Instance,
        engine::Says(
            "the component of the persistent \"Loader\" object, which the serial job queue runs on"));
  }
};

}  // namespace ormo::resources
