/*
 * Converts the screen point into the rectangle's local space and tests it against the bounds
 * there; without a rectangle, or when the conversion fails, the answer is false.
 */
#include "ui/input/check_pointer_flag.h"

namespace ormo::ui {

void CheckPointerFlag::Awake() { rectTransform = &UIComponent::rectTransform(); }

bool CheckPointerFlag::CheckPointerInRectTransform(const Vector2& screenPoint,
                                                   engine::Camera* uiCamera) const {
  const engine::RectTransform* rect = rectTransform.get();
  if (!rect) return false;
  Vector2 local(0);
  if (!engine::RectPoints::ScreenToLocal(*rect, screenPoint, uiCamera, local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace ormo::ui
