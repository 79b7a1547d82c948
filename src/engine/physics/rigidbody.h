// Rigidbody: marks an object as moved by code rather than standing still. The collision world runs no
// dynamics, so a body is always kinematic; the component is kept for the content and scripts that ask for
// one. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::engine {

class Rigidbody final : public Component {
 public:
  bool isKinematic = true;
  bool useGravity = false;

  static void Describe(auto& type) {
    type.Named("Rigidbody");
    type.Base(of<Component>);
    type.Saved("isKinematic", &Rigidbody::isKinematic);
    type.Saved("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("useGravity", &Rigidbody::useGravity);
  }
};

}  // namespace ormo::engine
