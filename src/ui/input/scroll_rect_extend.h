// ScrollRectExtend: a scroll view nested inside another. A drag that starts across its own axes is handed
// to the parent view, start, moves and end, so that a horizontal strip inside a vertical list lets the
// list scroll. After a release the view coasts for at most inertiaMaxTime unscaled seconds; then every
// further move is refused (the elastic return too) and stopSlideCallback hears once that it stopped.
//
// The plain scroll view's late step runs in this view's update; its own late step does nothing. Main
// thread only: the pointer event system calls the handlers, scripts may too.
#pragma once

#include "engine/base/callback.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

class ScrollRectExtend : public engine::ScrollRect {
 public:
  using StopSlideCallback = engine::Callback<void(engine::SceneObject*)>;

  float inertiaMaxTime = 0.5f;  // unscaled seconds of movement after the last drag event
  StopSlideCallback stopSlideCallback;
  float slideTime = 0;
  StopSlideCallback tempStopSlideCallback;  // armed by the last drag end
  engine::Handle<engine::ScrollRect> parentScrollRect;
  bool isSelf = true;  // whether this view handles the current drag, or its parent

  void SetParentScrollRect(engine::ScrollRect* parent) { parentScrollRect = parent; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void StopMovement() override { ScrollRect::StopMovement(); }

  void Update() override { ScrollRect::LateUpdate(); }
  void LateUpdate() override {}

  static void Describe(auto& type) {
    using S = ScrollRectExtend;
    type.Named("ScrollRectExtend");
    type.Base(engine::of<engine::ScrollRect>);
    type.Saved("inertiaMaxTime", &S::inertiaMaxTime,
               engine::Says("unscaled seconds the list keeps sliding after the last drag"));
    type.Saved("parentScrollRect", &S::parentScrollRect,
               engine::Says("the scroll view that drags across the list pass on to"));
    type.Field("stopSlideCallback", &S::stopSlideCallback,
               engine::Says("function(list) when the list stops sliding"));
    type.Method("SetParentScrollRect", &S::SetParentScrollRect,
                engine::Says("parent", "sets the scroll view that crossways drags pass on to"));
    type.Method("OnBeginDrag", &S::OnBeginDrag, engine::Says("eventData", "the start of a drag"));
    type.Method("OnDrag", &S::OnDrag, engine::Says("eventData", "a drag"));
    type.Method("OnEndDrag", &S::OnEndDrag, engine::Says("eventData", "the end of a drag"));
    type.Method("StopMovement", &S::StopMovement, engine::Says("", "stops the list at once"));
  }

 protected:
  void SetContentAnchoredPosition(Vector2 position) override;

 private:
  // Whether a drag whose first movement is `delta` belongs to this view rather than its parent.
  bool TakesDrag(const Vector2& delta) const;
};

}  // namespace ormo::ui
