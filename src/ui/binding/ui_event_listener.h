// UIEventListener: relays one node's pointer events to one script function as numeric codes (UIEventType),
// and drags to per-code script functions with the pointer's position. A node inside a scroll view takes the
// drags that the view would have had, so they are handed on to `parentSR` first, and the wheel goes to it
// alone. Main thread only; the pointer event system calls the handlers, scripts may too.
#pragma once

#include <map>
#include <memory>

#include "engine/base/callback.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace ormo::ui {

// The codes that scripts receive and that key the drag callbacks. A script that holds a plain
// number instead of the constant depends on these values staying as they are.
struct UIEventType {
  static constexpr int OnClick = 1, OnDown = 2, OnEnter = 3, OnExit = 4, OnUp = 5, OnSelect = 6,
                       OnUpdateSelect = 7, OnBeginDrag = 8, OnDrag = 9, OnEndDrag = 10;

  // Takes each value from the constant itself, so the script's numbers and the relay's cannot
  // drift apart. A new code needs a line here before scripts can name it.
  static void Describe(auto& type) {
    type.Named("UIEventType");
    type.Constant("OnClick", OnClick, engine::Says("a click"));
    type.Constant("OnDown", OnDown, engine::Says("a press"));
    type.Constant("OnEnter", OnEnter, engine::Says("the pointer entered"));
    type.Constant("OnExit", OnExit, engine::Says("the pointer left"));
    type.Constant("OnUp", OnUp, engine::Says("a release"));
    type.Constant("OnSelect", OnSelect, engine::Says("selected"));
    type.Constant("OnUpdateSelect", OnUpdateSelect, engine::Says("selected, each frame"));
    type.Constant("OnBeginDrag", OnBeginDrag, engine::Says("a drag began"));
    type.Constant("OnDrag", OnDrag, engine::Says("a drag moved"));
    type.Constant("OnEndDrag", OnEndDrag, engine::Says("a drag ended"));
  }
};

// Holds one general listener, at most one drag callback per code, and a handle to one scroll view.
// The general listener gets a code and the scene object; drag callbacks also get the pointer's
// position, which is why only the drag handlers pass their event data on.
class UIEventListener : public engine::UIComponent,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IScrollHandler {
 public:
  using Listener = engine::Callback<void(int, engine::SceneObject*)>;
  using DragListener = engine::Callback<void(int, engine::SceneObject*, Vector2)>;

  // There is a single slot, and an empty listener switches the relay off, since Relay tests the
  // slot first. Drag events do not come here.
  void AddListener(Listener listener) { listener_ = std::move(listener); }
  // The newest callback for a code replaces the one before. Only codes 8, 9 and 10 are looked up,
  // so one stored under OnClick, 1, stays silent.
  void AddDragListener(int eventType, DragListener listener);
  // Also forgets the scroll view, so a reused node needs SetParentSR again before its drags scroll
  // anything.
  void RemoveAllListeners();
  engine::ScrollRect* parentSR() const { return parent_sr_.get(); }
  // Null cuts the link; the drag and wheel handlers test the handle before each call.
  void SetParentSR(engine::ScrollRect* scroll) { parent_sr_ = scroll; }

  // The event data stays unnamed because it is not passed on: a click calls the listener with 1
  // and the scene object.
  void OnPointerClick(engine::PointerEventData&) override { Relay(UIEventType::OnClick); }
  void OnPointerDown(engine::PointerEventData&) override { Relay(UIEventType::OnDown); }
  void OnPointerEnter(engine::PointerEventData&) override { Relay(UIEventType::OnEnter); }
  void OnPointerExit(engine::PointerEventData&) override { Relay(UIEventType::OnExit); }
  void OnPointerUp(engine::PointerEventData&) override { Relay(UIEventType::OnUp); }
  // The three drag handlers tell the scroll view first and the callback second, so a callback that
  // removes all listeners cuts the view off only from the next event.
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  // The wheel has no code of its own; without a scroll view the event is dropped.
  void OnScroll(engine::PointerEventData& data) override;

  static void Describe(auto& type) {
    type.Named("UIEventListener");
    type.Base(engine::of<engine::UIComponent>);
    type.Saved("parentSR", &UIEventListener::parent_sr_,
               engine::Says("the scroll view that drags pass on to"));
    // Goes through the getter and setter, while the saved entry of the same name refers to the
    // field itself.
    type.Property("parentSR", &UIEventListener::parentSR, &UIEventListener::SetParentSR,
                  engine::Says("the scroll view that drags pass on to"));
    type.Method(
        "AddListener", &UIEventListener::AddListener,
        engine::Says(
            "listener",
            "listener(code) for the node's pointer events (see UIEventType); replaces the one before"));
    type.Method("AddDragListener", &UIEventListener::AddDragListener,
                engine::Says("eventType, listener", "listener(eventData) for one drag event"));
    type.Method("RemoveAllListeners", &UIEventListener::RemoveAllListeners,
                engine::Says("", "removes every listener"));
    // A script that calls a handler by hand takes the same path as a real event, the scroll view
    // included.
    type.Method("OnPointerClick", &UIEventListener::OnPointerClick,
                engine::Says("eventData", "relays a click"));
    type.Method("OnPointerDown", &UIEventListener::OnPointerDown,
                engine::Says("eventData", "relays a press"));
    type.Method("OnPointerEnter", &UIEventListener::OnPointerEnter,
                engine::Says("eventData", "relays the pointer entering"));
    type.Method("OnPointerExit", &UIEventListener::OnPointerExit,
                engine::Says("eventData", "relays the pointer leaving"));
    type.Method("OnPointerUp", &UIEventListener::OnPointerUp, engine::Says("eventData", "relays a release"));
    type.Method("OnBeginDrag", &UIEventListener::OnBeginDrag,
                engine::Says("eventData", "relays the start of a drag"));
    type.Method("OnDrag", &UIEventListener::OnDrag, engine::Says("eventData", "relays a drag"));
    type.Method("OnEndDrag", &UIEventListener::OnEndDrag,
                engine::Says("eventData", "relays the end of a drag"));
    type.Method("OnScroll", &UIEventListener::OnScroll,
                engine::Says("eventData", "relays a wheel scroll to the scroll view"));
  }

 private:
  // Passes the node's own scene object along, so one script function can serve many nodes and tell
  // them apart.
  void Relay(int code);
  // Drops the event when there is no map, no entry for the code, or an empty callback in the
  // entry.
  void RelayDrag(int code, const engine::PointerEventData& data);

  Listener listener_;
  // RemoveAllListeners sets it back to null, so it has to be tested before each lookup.
  std::unique_ptr<std::map<int, DragListener>> drag_listeners_;  // made on first use
  engine::Handle<engine::ScrollRect> parent_sr_;
};

}  // namespace ormo::ui
