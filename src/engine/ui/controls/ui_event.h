// UIEvent: the events of UI controls (a button's click, a slider's value), to which C++ and scripts add
// listeners. Scripts reach one through a UIEventRef, which holds its owner weakly, so that a script that
// keeps it after the control is gone gets an error instead of a crash. Listeners run in the order they were
// added; one may add or remove listeners while the event fires. Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/base/error.h"
#include "engine/describe/class_info.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"

namespace ormo::engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = Callback<void(Args...)>;
  void AddListener(Listener listener) { event_.Add(std::move(listener)); }
  void RemoveListener(const Listener& listener) { event_.Remove(listener); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(Args... args) { event_.Invoke(args...); }
  int listenerCount() const { return int(event_.size()); }

 private:
  Event<Args...> event_;
};

template <class... Args>
struct UIEventName;
template <>
struct UIEventName<> {
  static constexpr const char* value = "UIEvent";
};
template <>
struct UIEventName<bool> {
  static constexpr const char* value = "UIEventBool";
};
template <>
struct UIEventName<int> {
  static constexpr const char* value = "UIEventInt";
};
template <>
struct UIEventName<float> {
  static constexpr const char* value = "UIEventFloat";
};
template <>
struct UIEventName<std::string> {
  static constexpr const char* value = "UIEventString";
};
template <>
struct UIEventName<Vector2> {
  static constexpr const char* value = "UIEventVector2";
};

template <class... Args>
class UIEventRef {
 public:
  using Listener = typename UIEvent<Args...>::Listener;
  UIEventRef() = default;
  UIEventRef(const Object* owner, UIEvent<Args...>* event)
      : owner_(const_cast<Object*>(owner)), event_(event) {}

  void AddListener(Listener listener) { Get().AddListener(std::move(listener)); }
  void RemoveListener(Listener listener) { Get().RemoveListener(listener); }
  void RemoveAllListeners() { Get().RemoveAllListeners(); }
  void Invoke(Args... args) { Get().Invoke(args...); }
  int GetListenerCount() { return Get().listenerCount(); }

  static void Describe(auto& type) {
    type.Named(UIEventName<Args...>::value);
    type.Method(
        "AddListener", &UIEventRef::AddListener,
        Says("listener",
             "adds the function, called each time the event fires with the event's value (none for UIEvent; "
             "a boolean, number, string or Vector2 for the others); listeners run in the order added"));
    type.Method("RemoveListener", &UIEventRef::RemoveListener,
                Says("listener", "removes that function (the same Lua function that was added)"));
    type.Method("RemoveAllListeners", &UIEventRef::RemoveAllListeners,
                Says("", "removes every listener, those added in content included"));
    type.Method("Invoke", &UIEventRef::Invoke,
                Says(sizeof...(Args) ? "value" : "",
                     "fires the event now, as the control would, with that value "
                     "(none for UIEvent)"));
    type.Method("GetListenerCount", &UIEventRef::GetListenerCount,
                Says("", "how many listeners the event has"));
  }

 private:
  UIEvent<Args...>& Get() {
    if (!owner_ || !event_) throw Error("the event's control has been destroyed");
    return *event_;
  }
  Handle<Object> owner_;
  UIEvent<Args...>* event_ = nullptr;
};

}  // namespace ormo::engine
