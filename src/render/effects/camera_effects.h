// Two small camera parts for scene effects. ThirdCameraShadow, while enabled, moves the sun-shadow camera
// part from the main camera to its own camera, and gives it back when disabled. CameraDepthToggle, while
// enabled, has the camera on its object render a depth texture. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace ormo::render {

class ThirdCameraShadow : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("ThirdCameraShadow");
    type.Base(engine::of<engine::Component>);
  }
};

class CameraDepthToggle : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("CameraDepthToggle");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::render
