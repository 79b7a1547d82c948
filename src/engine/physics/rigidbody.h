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
    type.Saved("isKinematic", &Rigidbody::isKinematic,
               Says("whether code moves the body, as content stores it; there are no dynamics, so a body is "
                    "always moved by code"));
    type.Saved("useGravity", &Rigidbody::useGravity,
               Says("whether gravity would pull the body, as content stores it; there are no dynamics, so "
                    "nothing reads it"));
    type.Field("isKinematic", &Rigidbody::isKinematic,
               Says("whether code moves the body; there are no dynamics, so a body is always moved by code "
                    "whatever this says"));
    type.Field("useGravity", &Rigidbody::useGravity,
               Says("whether gravity would pull the body; there are no dynamics, so nothing reads it"));
  }
};

}  // namespace ormo::engine
