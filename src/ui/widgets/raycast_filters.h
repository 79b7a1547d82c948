// Raycast filters for UI elements: TouchMask accepts every location, so it blocks touches to what lies
// below; UIFocus accepts them only while isFocus is set, letting touches through otherwise. Main thread
// only.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace ormo::ui {

class TouchMask : public engine::Component, public engine::RaycastFilter {
 public:
  bool IsRaycastLocationValid(const Vector2& /*screen_point*/, const engine::Camera* /*camera*/) override {
    return true;
  }

  static void Describe(auto& type) {
    type.Named("TouchMask");
    type.Base(engine::of<engine::Component>);
  }
};

class UIFocus : public engine::Component, public engine::RaycastFilter {
 public:
  bool isFocus = false;

  bool IsRaycastLocationValid(const Vector2& /*screen_point*/, const engine::Camera* /*camera*/) override {
    return isFocus;
  }

  static void Describe(auto& type) {
    type.Named("UIFocus");
    type.Base(engine::of<engine::Component>);
    type.Saved("isFocus", &UIFocus::isFocus, engine::Says("while true, touches on the element count"));
  }
};

}  // namespace ormo::ui
