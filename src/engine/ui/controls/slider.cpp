/*
 * Turns a pointer position into a value and a value into anchors for the two draggable controls. A
 * press or drag goes through PointerFraction to a share of the drag area, then through Set, which
 * limits the value, redraws and fires onValueChanged if the value differs. UpdateVisuals runs the
 * other way, writing fractions of the parent into the anchors of the fill and handle. Both ways
 * must agree on axis and reversal, or the handle would run away from the pointer.
 */
#include "engine/ui/controls/slider.h"

#include <cmath>

#include "engine/base/error.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {
namespace {

// The two directions whose value grows against the axis, towards lower coordinates.
bool Reversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// Stretches `rect` along `axis` from `low` to `high` (fractions of its parent).
void SetAnchorsAlong(RectTransform* rect, int axis, float low, float high) {
  if (!rect) return;
  Vector2 anchor_min = rect->anchorMin(), anchor_max = rect->anchorMax();
  anchor_min[axis] = low;
  anchor_max[axis] = high;
  // UpdateVisuals runs often, also from OnRectSizeChanged, so unchanged anchors are not written
  // again.
  if (anchor_min != rect->anchorMin() || anchor_max != rect->anchorMax())
    rect->SetPlacement(anchor_min, anchor_max, rect->anchoredPosition(), rect->sizeDelta(), rect->pivot());
}

// Where the pointer is along the area's axis, as a fraction, after taking off where the handle was grabbed.
bool PointerFraction(const RectTransform& area, const PointerEventData& data, int axis, const Vector2& offset,
                     float handle_share, float& fraction) {
  Vector2 local;
  if (!RectPoints::ScreenToLocal(area, data.position, data.pressCamera(), local)) return false;
  const Rect r = area.rect();
  const float room = r.size()[axis] * (1 - handle_share);
  // A handle that fills the whole area, or an area without length, leaves nowhere to move and
  // would make the division below divide by zero.
  if (room <= 0) return false;
  // The low edge of the handle if its centre followed the pointer. In an area 200 long with a
  // handle share of 0.2, room is 160; a pointer 100 from the start puts the edge at 80, and 80 /
  // 160 gives 0.5. Slider passes a share of 0, so its pointer maps over the full length.
  const float start = local[axis] - offset[axis] - r.size()[axis] * handle_share * 0.5f;
  fraction = Clamp01((start - r.min()[axis]) / room);
  return true;
}

bool OverHandle(RectTransform* handle, const PointerEventData& data, Vector2& offset) {
  // Cleared before any test, so a press that misses the handle leaves no offset from an earlier
  // grab.
  offset = Vector2(0);
  if (!handle || !RectPoints::ContainsScreenPoint(*handle, data.position, data.pressCamera())) return false;
  Vector2 local;
  if (RectPoints::ScreenToLocal(*handle, data.position, data.pressCamera(), local))
    offset = local - handle->rect().center();
  return true;
}

}  // namespace

SliderDirection CheckedSliderDirection(long long direction) {
  if (direction < 0 || direction > static_cast<long long>(SliderDirection::TopToBottom))
    throw Error("a direction is 0 (LeftToRight) to 3 (TopToBottom), not {}", direction);
  return static_cast<SliderDirection>(direction);
}

// Slider.

void Slider::SetFillRect(RectTransform* rect) {
  fill_rect_ = rect;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
  handle_rect_ = rect;
  UpdateVisuals();
}
void Slider::SetDirection(SliderDirection direction) {
  // Checked although it is already typed, because an enum can hold a number outside its named
  // values.
  direction_ = CheckedSliderDirection(static_cast<long long>(direction));
  UpdateVisuals();
}
void Slider::SetMinValue(float value) {
  min_ = value;
  // Brings the value into the new range: with a value of 0.2, raising the minimum to 0.5 sets it
  // to 0.5 and tells the listeners.
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float value) {
  max_ = value;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool value) {
  whole_numbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no share to compute; the fill and handle then sit at the start.
  if (max_ == min_) return 0;
  return InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float value) { SetValue(LerpUnclamped(min_, max_, Clamp01(value))); }

void Slider::Set(float value, bool notify) {
  // The minimum may be greater than the maximum, so the bounds are sorted before clamping.
  float clamped = Clamp(value, std::min(min_, max_), std::max(min_, max_));
  // Rounded before the comparison, so dragging from 3.1 to 3.4 stays at 3 and fires nothing.
  if (whole_numbers_) clamped = std::round(clamped);
  if (clamped == value_) {
    // The value can stand still while the range moves: 0.5 lies halfway from 0 to 1 but a quarter
    // of the way from 0 to 2.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  // Comes last, so a listener that reads the slider finds the new value and anchors in place.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int axis = int(direction_) / 2;
  const float fraction = normalizedValue();
  if (Reversed(direction_)) {
    // At a fraction of 0.25 the fill covers 0.75 to 1 and the handle sits at 0.75.
    SetAnchorsAlong(fill_rect_.get(), axis, 1 - fraction, 1);
    SetAnchorsAlong(handle_rect_.get(), axis, 1 - fraction, 1 - fraction);
  } else {
    SetAnchorsAlong(fill_rect_.get(), axis, 0, fraction);
    SetAnchorsAlong(handle_rect_.get(), axis, fraction, fraction);
  }
}

RectTransform* Slider::DragArea() const {
  // The parent is used because the anchors are fractions of it, so the pointer is measured against
  // the same rectangle. The handle's parent wins over the fill's when both are set.
  if (RectTransform* handle = handle_rect_.get()) return dynamic_cast<RectTransform*>(handle->parent());
  if (RectTransform* fill = fill_rect_.get()) return dynamic_cast<RectTransform*>(fill->parent());
  return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = DragArea();
  float fraction;
  if (!area || !PointerFraction(*area, data, int(direction_) / 2, offset_, 0, fraction)) return;
  SetNormalizedValue(Reversed(direction_) ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsActive() || !IsInteractable()) return;
  // A press on the handle just records the grab offset and leaves the value alone; a press
  // elsewhere moves the value to the pointer at once.
  if (!OverHandle(handle_rect_.get(), data, offset_)) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsActive() && IsInteractable()) UpdateDrag(data);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a value that content stored into the range without telling listeners, since nobody
  // changed it.
  Set(value_, false);
  UpdateVisuals();
}

// Scrollbar.

void Scrollbar::SetHandleRect(RectTransform* rect) {
  handle_rect_ = rect;
  UpdateVisuals();
}
void Scrollbar::SetDirection(SliderDirection direction) {
  direction_ = CheckedSliderDirection(static_cast<long long>(direction));
  UpdateVisuals();
}
void Scrollbar::SetSize(float size) {
  size_ = Clamp01(size);
  UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int steps) {
  steps_ = std::max(steps, 0);
  Set(value_, true);
}

float Scrollbar::value() const {
  // Snaps on reading and leaves value_ as it was. With 5 steps, 0.3 * 4 = 1.2 rounds to 1, which
  // gives 0.25. A single step would divide by zero, hence the test for more than 1.
  if (steps_ > 1) return std::round(value_ * float(steps_ - 1)) / float(steps_ - 1);
  return value_;
}

void Scrollbar::Set(float value, bool notify) {
  const float before = this->value();
  value_ = Clamp01(value);
  UpdateVisuals();
  // Compares snapped values: with 5 steps, going from 0.3 to 0.35 reads as 0.25 both times and
  // fires nothing.
  if (notify && this->value() != before) onValueChanged.Invoke(this->value());
}

void Scrollbar::UpdateVisuals() {
  // The handle travels over what its own size leaves free. With size 0.2, value 0.5 puts it from
  // 0.4 to 0.6, and value 1 from 0.8 to 1, still inside the bar.
  const float start = value() * (1 - size_);
  if (Reversed(direction_))
    SetAnchorsAlong(handle_rect_.get(), axis(), 1 - start - size_, 1 - start);
  else
    SetAnchorsAlong(handle_rect_.get(), axis(), start, start + size_);
}

RectTransform* Scrollbar::DragArea() const {
  RectTransform* handle = handle_rect_.get();
  return handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = DragArea();
  float fraction;
  // Passing size_ makes this the inverse of the placement in UpdateVisuals.
  if (!area || !PointerFraction(*area, data, axis(), offset_, size_, fraction)) return;
  SetValue(Reversed(direction_) ? 1 - fraction : fraction);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsActive() || !IsInteractable()) return;
  // A press beside the handle moves it by one page towards the pointer.
  Vector2 offset;
  // The offset is thrown away here; OnBeginDrag takes the one that dragging uses. A non-null
  // DragArea also means the handle exists, which the dereference below relies on.
  if (OverHandle(handle_rect_.get(), data, offset) || !DragArea()) return;
  Vector2 local;
  if (!RectPoints::ScreenToLocal(*handle_rect_, data.position, data.pressCamera(), local)) return;
  // The sign of the pointer's place in the handle's own space gives the side, and a reversed
  // direction flips it. Left to right with value 0.5 and size 0.2, a press to the right gives 0.7;
  // right to left, the same press gives 0.3. Set keeps the result within 0 to 1.
  const bool towards_end = (local[axis()] > 0) != Reversed(direction_);
  SetValue(value() + (towards_end ? size_ : -size_));
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  if (!IsActive() || !IsInteractable()) return;
  // The result is ignored on purpose: off the handle, the call sets offset_ to zero, which is what
  // the drag then needs. The offset is taken now and not at the press, because the press may have
  // paged the handle to another place.
  OverHandle(handle_rect_.get(), data, offset_);
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (IsActive() && IsInteractable()) UpdateDrag(data);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace ormo::engine
