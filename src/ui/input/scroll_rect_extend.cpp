#include "ui/input/scroll_rect_extend.h"

#include <cmath>

#include "engine/device/input.h"
#include "engine/time/time.h"

namespace ormo::ui {
namespace {

// The pointer's movement since the last frame: the first finger's, or the mouse's without one.
Vector2 DragDirection() {
  using engine::Input;
  if (Input::touchCount() > 0) return Input::GetTouch(0).deltaPosition;
  return {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
}

}  // namespace

bool ScrollRectExtend::TakesDrag(const Vector2& delta) const {
  if ((horizontal && vertical) || !parentScrollRect) return true;
  if (vertical && !horizontal) return std::abs(delta.x) < std::abs(delta.y);
  if (horizontal && !vertical) return std::abs(delta.x) > std::abs(delta.y);
  return false;
}

void ScrollRectExtend::OnBeginDrag(engine::PointerEventData& data) {
  isSelf = TakesDrag(DragDirection());
  if (isSelf) {
    ScrollRect::OnBeginDrag(data);
  } else if (engine::ScrollRect* parent = parentScrollRect.get()) {
    parent->OnBeginDrag(data);
  }
}

void ScrollRectExtend::OnDrag(engine::PointerEventData& data) {
  if (isSelf) {
    ScrollRect::OnDrag(data);
  } else if (engine::ScrollRect* parent = parentScrollRect.get()) {
    parent->OnDrag(data);
  }
  slideTime = 0;
}

void ScrollRectExtend::OnEndDrag(engine::PointerEventData& data) {
  if (isSelf) {
    ScrollRect::OnEndDrag(data);
  } else if (engine::ScrollRect* parent = parentScrollRect.get()) {
    parent->OnEndDrag(data);
  }
  slideTime = 0;
  tempStopSlideCallback = stopSlideCallback;
}

void ScrollRectExtend::SetContentAnchoredPosition(Vector2 position) {
  if (slideTime < inertiaMaxTime) {
    ScrollRect::SetContentAnchoredPosition(position);
    slideTime += engine::Time::unscaledDeltaTime();
    return;
  }
  if (!tempStopSlideCallback) return;
  velocity_ = Vector2(0);
  // Disarmed before the call, so that a callback that starts a new drag keeps the one that drag arms.
  const StopSlideCallback stopped = std::move(tempStopSlideCallback);
  tempStopSlideCallback = nullptr;
  stopped(&sceneObject());
}

}  // namespace ormo::ui
