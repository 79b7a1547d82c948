/*
 * Moves a content rectangle under a view in answer to drags, the wheel, inertia and scroll bars.
 * The input handlers place the content at once; LateUpdate then adds spring or inertia, measures
 * the drag's velocity and reports changes. The calculations rest on view_bounds_ and
 * content_bounds_, both in the view's space, which UpdateBounds must refresh before
 * CalculateOffset reads them. The prev_ fields hold the state last recorded, and a difference from
 * them triggers the scroll bar update and onValueChanged.
 */
#include "engine/ui/controls/scroll_rect.h"

#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {

RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return *view;
  return rectTransform();
}

float ScrollRect::RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  // The result grows with the pull but stays below view_size: 100 past the edge of a view of 200
  // gives (1 - 1 / 1.275) * 200, about 43, and -100 gives about -43.
  return (1 - 1 / (std::abs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}

Vector2 ScrollRect::WheelDelta(Vector2 delta) const {
  delta.y *= -1;
  // With vertical scrolling alone, a delta of (3, 1) is (3, -1) by now and ends as (0, 3): the
  // larger sideways part takes over y and keeps its own sign.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  return delta;
}

Bounds ScrollRect::GetContentBounds() const {
  RectTransform* rect = content.get();
  if (!rect) return {};
  const Matrix4x4 to_view = viewRect().worldToLocalMatrix();
  Vector3 low(1e30f), high(-1e30f);
  // Taking each corner gives a rotated content the upright box around it, measured in the view's
  // space.
  for (const Vector3& corner : rect->GetWorldCorners()) {
    const Vector3 p = MultiplyPoint(to_view, corner);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Bounds::MinMax(low, high);
}

void ScrollRect::UpdateBounds() {
  const Rect view = viewRect().rect();
  view_bounds_ = {Vector3(view.center(), 0), Vector3(view.size(), 0)};
  content_bounds_ = GetContentBounds();
  RectTransform* rect = content.get();
  if (!rect) return;
  // A content smaller than the view counts as the view's size, grown around its pivot.
  const Vector3 excess = view_bounds_.size - content_bounds_.size;
  for (int axis = 0; axis < 2; ++axis)
    if (excess[axis] > 0) {
      // Content 60 high in a view of 100 with its pivot at 1 has an excess of 40: the centre moves
      // down by 20 and the size becomes 100, so the top edge stays put. A pivot of 0.5 leaves the
      // centre alone.
      content_bounds_.center[axis] -= excess[axis] * (rect->pivot()[axis] - 0.5f);
      content_bounds_.size[axis] = view_bounds_.size[axis];
    }
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 low(content_bounds_.min()), high(content_bounds_.max());
  const Vector2 view_low(view_bounds_.min()), view_high(view_bounds_.max());
  if (horizontal) {
    low.x += delta.x;
    high.x += delta.x;
    // With the view from 0 to 100 and the content from 0 to 300, a delta of 20 puts the left edge
    // at 20 and the offset is -20. UpdateBounds makes the content at least as large as the view,
    // so both edges cannot lie inside it and one branch per axis is enough.
    if (low.x > view_low.x)
      offset.x = view_low.x - low.x;
    else if (high.x < view_high.x)
      offset.x = view_high.x - high.x;
  }
  if (vertical) {
    low.y += delta.y;
    high.y += delta.y;
    if (high.y < view_high.y)
      offset.y = view_high.y - high.y;
    else if (low.y > view_low.y)
      offset.y = view_low.y - low.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* rect = content.get();
  if (!rect) return;
  if (!horizontal) position.x = rect->anchoredPosition().x;
  if (!vertical) position.y = rect->anchoredPosition().y;
  // A move changes the content's bounds, so they are measured again at once for whoever reads them
  // next.
  if (position != rect->anchoredPosition()) {
    rect->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActive()) return;
  UpdateBounds();
  pointer_start_local_ = Vector2(0);
  RectPoints::ScreenToLocal(viewRect(), data.position, data.pressCamera(), pointer_start_local_);
  // OnDrag adds the pointer's whole travel to this position, so it has to be taken together with
  // the pointer's start.
  content_start_position_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerEventData::InputButton::Left || !IsActive()) return;
  Vector2 local;
  if (!RectPoints::ScreenToLocal(viewRect(), data.position, data.pressCamera(), local)) return;
  UpdateBounds();
  // Worked out from the drag's start, not from the last event, so the rubber band's give does not
  // pile up from one event to the next.
  Vector2 position = content_start_position_ + (local - pointer_start_local_);
  // Past an edge: the rubber band gives way less the further it is pulled.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  // The position now sits exactly at the edge. Pulled 100 past the left edge of a view of 200, the
  // offset is -100 and the band about -43, so subtracting it leaves the content about 43 past the
  // edge.
  if (movementType == MovementType::Elastic)
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0)
        position[axis] -= RubberDelta(offset[axis], view_bounds_.size[axis]) * RubberScale();
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActive()) return;
  UpdateBounds();
  Vector2 position = content->anchoredPosition() + WheelDelta(data.scrollDelta) * scrollSensitivity;
  // Elastic content is not held here: the wheel may push it past an edge, and LateUpdate springs
  // it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* rect = content.get();
  if (!rect) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // Taken before this frame's motion; it selects the spring for each axis and later shortens the
  // scroll bars.
  const Vector2 offset = CalculateOffset(Vector2(0));
  if (dt > 0 && !dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
    Vector2 position = rect->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        // The spring starts from the current velocity and stores its own back, so a released
        // content runs into it without a jump in speed.
        float speed = velocity_[axis];
        position[axis] =
            SmoothDamp(rect->anchoredPosition()[axis], rect->anchoredPosition()[axis] + offset[axis], speed,
                       elasticity, 1e30f, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second in any number of frames. Below 1 it is set to 0,
        // so the motion ends instead of fading forever.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - rect->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Needs the position of the last recorded state, so it must run before UpdatePrevData. The
    // blend smooths uneven drags: a dt of 0.02 takes a fifth of the new measurement, and 0.1 or
    // more takes all of it.
    const Vector2 measured = (rect->anchoredPosition() - prev_position_) / dt;
    velocity_ = LerpUnclamped(velocity_, measured, Clamp01(dt * 10));
  }
  // A change of the view's or the content's size counts too, so onValueChanged can fire without a
  // move. The bars are updated before listeners run.
  if (!(view_bounds_ == prev_view_bounds_) || !(content_bounds_ == prev_content_bounds_) ||
      rect->anchoredPosition() != prev_position_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  UpdateScrollbarVisibility();
}

void ScrollRect::UpdatePrevData() {
  prev_position_ = content ? content->anchoredPosition() : Vector2(0);
  prev_view_bounds_ = view_bounds_;
  prev_content_bounds_ = content_bounds_;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  Scrollbar* bars[2] = {horizontal_scrollbar_.get(), vertical_scrollbar_.get()};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = bars[axis];
    if (!bar) continue;
    const float content_size = content_bounds_.size[axis];
    // A view of 100 over a content of 400 gives 0.25; pulled 20 past an edge, the bar shrinks to
    // 0.2. An empty content fills the bar.
    bar->SetSize(content_size > 0 ? Clamp01((view_bounds_.size[axis] - std::abs(offset[axis])) / content_size)
                                  : 1);
    bar->SetValueQuietly(axis == 0 ? horizontalNormalizedPosition() : verticalNormalizedPosition());
  }
}

void ScrollRect::UpdateScrollbarVisibility() {
  const auto apply = [&](Scrollbar* bar, ScrollbarVisibility visibility, int axis) {
    if (!bar || visibility == ScrollbarVisibility::Permanent) return;
    // The small margin keeps rounding from showing a bar for content that just fits.
    const bool needed = content_bounds_.size[axis] > view_bounds_.size[axis] + 0.01f;
    if (bar->sceneObject().activeFlag() != needed) bar->sceneObject().SetActive(needed);
  };
  apply(horizontal_scrollbar_.get(), horizontalScrollbarVisibility, 0);
  apply(vertical_scrollbar_.get(), verticalScrollbarVisibility, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
  // Measuring writes the cached bounds, hence the cast; the call is virtual, so a list's own
  // measuring is used.
  const_cast<ScrollRect*>(this)->UpdateBounds();
  const float hidden = content_bounds_.size.x - view_bounds_.size.x;
  if (hidden <= 0 || Approximately(content_bounds_.size.x, view_bounds_.size.x))
    return view_bounds_.min().x > content_bounds_.min().x ? 1.f : 0.f;
  // A view of 100 over a content of 400 hides 300; with the content's left edge 75 left of the
  // view's, the position is 0.25.
  return (view_bounds_.min().x - content_bounds_.min().x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  const float hidden = content_bounds_.size.y - view_bounds_.size.y;
  if (hidden <= 0 || Approximately(content_bounds_.size.y, view_bounds_.size.y))
    return view_bounds_.min().y > content_bounds_.min().y ? 1.f : 0.f;
  return (view_bounds_.min().y - content_bounds_.min().y) / hidden;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* rect = content.get();
  if (!rect) return;
  UpdateBounds();
  const float hidden = content_bounds_.size[axis] - view_bounds_.size[axis];
  // The inverse of the getters: for a view of 100 from 0, a content of 400 and a value of 0.25,
  // the content's lower edge goes to -75. The value is not clamped here.
  const float content_min = view_bounds_.min()[axis] - value * hidden;
  const float target = rect->localPosition()[axis] + content_min - content_bounds_.min()[axis];
  Vector3 local = rect->localPosition();
  if (std::abs(local[axis] - target) > 0.01f) {
    local[axis] = target;
    rect->SetLocalPosition(local);
    // Stops inertia on this axis alone; otherwise the content would glide on from the position
    // just set.
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

void ScrollRect::Listen(Scrollbar* scrollbar, int axis, bool on) {
  if (!scrollbar) return;
  if (!on) {
    scrollbar->onValueChanged.RemoveListener(listeners_[axis]);
    return;
  }
  // Made once per axis and kept, because removing a listener needs the same callback that was
  // added.
  if (!listeners_[axis])
    listeners_[axis] =
        Callback<void(float)>::Owned(this, [this, axis](float value) { SetNormalizedPosition(value, axis); });
  scrollbar->onValueChanged.AddListener(listeners_[axis]);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  if (IsActive()) Listen(horizontal_scrollbar_.get(), 0, false);
  horizontal_scrollbar_ = scrollbar;
  if (UIComponent::IsActive()) Listen(scrollbar, 0, true);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
  if (IsActive()) Listen(vertical_scrollbar_.get(), 1, false);
  vertical_scrollbar_ = scrollbar;
  if (UIComponent::IsActive()) Listen(scrollbar, 1, true);
}

void ScrollRect::OnEnable() {
  Listen(horizontal_scrollbar_.get(), 0, true);
  Listen(vertical_scrollbar_.get(), 1, true);
  UpdateBounds();
  // Records the state at enabling, so the first late update reports only what has changed since.
  UpdatePrevData();
}

void ScrollRect::OnDisable() {
  Listen(horizontal_scrollbar_.get(), 0, false);
  Listen(vertical_scrollbar_.get(), 1, false);
  // A drag or glide cut off by disabling does not resume when the view is enabled again.
  velocity_ = Vector2(0);
  dragging_ = false;
}

}  // namespace ormo::engine
