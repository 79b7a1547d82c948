// AudioListener: the ears of the sound system, usually on the scene camera. After the camera has moved for
// the frame, the last enabled listener places the sound system's listener at its object's pose. Main thread.
#pragma once

#include "engine/scene/component.h"

namespace ormo::engine {

class AudioListener : public Component {
 public:
  void LateUpdate() override;

  static void Describe(auto& type) {
    type.Named("AudioListener");
    type.Base(of<Component>);
  }
};

}  // namespace ormo::engine
