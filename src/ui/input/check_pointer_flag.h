// CheckPointerFlag: marks a UI rectangle for the scripts' pointer test (whether the pointer lies on any
// marked rectangle below a node). Main thread only.
#pragma once

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace ormo::ui {

class CheckPointerFlag : public engine::UIComponent {
 public:
  engine::Handle<engine::RectTransform> rectTransform;  // its own rectangle, taken when it wakes

  // Whether the screen point, seen through uiCamera (null for an overlay canvas), falls in the rectangle.
  bool CheckPointerInRectTransform(const Vector2& screenPoint, engine::Camera* uiCamera) const;

  void Awake() override;

  static void Describe(auto& type) {
    type.Named("CheckPointerFlag");
    type.Base(engine::of<engine::UIComponent>);
    type.Method("CheckPointerInRectTransform", &CheckPointerFlag::CheckPointerInRectTransform,
                engine::Says("screenPoint, uiCamera",
                             "true when the screen point, seen through uiCamera, falls in the rectangle"));
  }
};

}  // namespace ormo::ui
