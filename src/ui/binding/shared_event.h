// SharedEvent: a UI event that scripts can make, hand around and assign to a component's event property,
// such as a link click or a list's position. The component holds it by shared pointer, so that an event
// the script replaced stays valid for whoever still holds the old one. Main thread only.
#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/ui/controls/ui_event.h"

namespace ormo::ui {

template <class Name, class... Args>
class SharedEvent {
 public:
  using Listener = typename engine::UIEvent<Args...>::Listener;

  void AddListener(Listener listener) { event_.AddListener(std::move(listener)); }
  void RemoveListener(Listener listener) { event_.RemoveListener(listener); }
  void RemoveAllListeners() { event_.RemoveAllListeners(); }
  void Invoke(Args... args) { event_.Invoke(args...); }
  int GetListenerCount() const { return event_.listenerCount(); }

  static std::shared_ptr<SharedEvent> Make() { return std::make_shared<SharedEvent>(); }

  static void Describe(auto& type) {
    type.Named(Name::value);
    type.Constructor(&SharedEvent::Make, engine::Says("", "a new event with no listeners"));
    type.Method("AddListener", &SharedEvent::AddListener,
                engine::Says("listener", "adds a listener, called with the arguments that Invoke names"));
    type.Method("RemoveListener", &SharedEvent::RemoveListener,
                engine::Says("listener", "removes the listener"));
    type.Method("RemoveAllListeners", &SharedEvent::RemoveAllListeners,
                engine::Says("", "removes every listener"));
    type.Method("Invoke", &SharedEvent::Invoke,
                engine::Says(Name::arguments, "calls every listener with these arguments"));
    type.Method("GetListenerCount", &SharedEvent::GetListenerCount,
                engine::Says("", "the number of listeners"));
  }

 private:
  engine::UIEvent<Args...> event_;
};

// The event of a list's scroll position, shared by both families of lists.
struct ScrollRectEventName {
  static constexpr const char* value = "ScrollRectEvent";
  static constexpr const char* arguments = "position";
};
using ScrollRectEvent = SharedEvent<ScrollRectEventName, Vector2>;

}  // namespace ormo::ui
