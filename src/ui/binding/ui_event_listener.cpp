/*
 * Forwards a node's pointer events to script callbacks, and its drags and wheel to a scroll view
 * when one is set. Presses and the like go through Relay to one listener, while RelayDrag looks
 * its callback up by event code. Both call a local copy, because a callback may change the stored
 * ones while it runs.
 */
#include "ui/binding/ui_event_listener.h"

namespace ormo::ui {

void UIEventListener::AddDragListener(int eventType, DragListener listener) {
  if (!drag_listeners_) drag_listeners_ = std::make_unique<std::map<int, DragListener>>();
  (*drag_listeners_)[eventType] = std::move(listener);
}

void UIEventListener::RemoveAllListeners() {
  // The scroll view's onValueChanged is emptied too, so callbacks added to it elsewhere go as
  // well.
  listener_ = nullptr;
  drag_listeners_.reset();
  if (engine::ScrollRect* scroll = parent_sr_.get()) scroll->onValueChanged.RemoveAllListeners();
  parent_sr_ = nullptr;
}

void UIEventListener::Relay(int code) {
  if (listener_) {
    const Listener call = listener_;  // the call may replace the listener
    call(code, &sceneObject());
  }
}

void UIEventListener::RelayDrag(int code, const engine::PointerEventData& data) {
  if (!drag_listeners_) return;
  auto found = drag_listeners_->find(code);
  if (found == drag_listeners_->end() || !found->second) return;
  // The callback may call RemoveAllListeners, which destroys the map that `found` points into.
  const DragListener call = found->second;
  call(code, &sceneObject(), data.position);
}

void UIEventListener::OnBeginDrag(engine::PointerEventData& data) {
  if (engine::ScrollRect* scroll = parent_sr_.get()) scroll->OnBeginDrag(data);
  RelayDrag(UIEventType::OnBeginDrag, data);
}

void UIEventListener::OnDrag(engine::PointerEventData& data) {
  if (engine::ScrollRect* scroll = parent_sr_.get()) scroll->OnDrag(data);
  RelayDrag(UIEventType::OnDrag, data);
}

void UIEventListener::OnEndDrag(engine::PointerEventData& data) {
  if (engine::ScrollRect* scroll = parent_sr_.get()) scroll->OnEndDrag(data);
  RelayDrag(UIEventType::OnEndDrag, data);
}

void UIEventListener::OnScroll(engine::PointerEventData& data) {
  if (engine::ScrollRect* scroll = parent_sr_.get()) scroll->OnScroll(data);
}

}  // namespace ormo::ui
