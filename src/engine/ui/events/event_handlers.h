// The pointer event system's handlers: components answer an event by also deriving from its interface,
// and EventDelivery finds them. Handlers run on the main thread, inside the event system's step; one that
// fails is logged and the others still run.
#pragma once

#include <vector>

#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event_data.h"

namespace ormo::engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
// Selection: the object the event system has selected (a focused input field, a pressed button).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
class ISelectedStepHandler {
 public:
  virtual ~ISelectedStepHandler() = default;
  virtual void OnSelectedStep() = 0;
};

class EventDelivery {
 public:
  // Calls `call` on every handler of kind H on the object (components that take part in the frame).
  // Answers whether there was one.
  template <class H, class Call>
  static bool Execute(SceneObject* object, Call call) {
    if (!object || object->destroyed()) return false;
    const Handle<SceneObject> alive(object);
    std::vector<Handle<Component>> handlers;
    for (Component* component : object->components())
      if (dynamic_cast<H*>(component) && component->isActiveAndEnabled()) handlers.emplace_back(component);
    for (const Handle<Component>& handler : handlers)
      if (Component* live = handler.get(); live && live->isActiveAndEnabled())
        Guard("pointer event", [&] { call(*dynamic_cast<H*>(live)); });
    return !handlers.empty();
  }
  // The object itself or its nearest ancestor that has a handler of kind H; null when none has.
  template <class H>
  static SceneObject* FindHandler(SceneObject* object) {
    for (Transform* at = object ? &object->transform() : nullptr; at; at = at->parent())
      for (Component* component : at->sceneObject().components())
        if (dynamic_cast<H*>(component) && component->isActiveAndEnabled()) return &at->sceneObject();
    return nullptr;
  }
  // Execute on the first object up the hierarchy that has a handler; answers that object.
  template <class H, class Call>
  static SceneObject* SendUpwards(SceneObject* object, Call call) {
    SceneObject* handler = FindHandler<H>(object);
    if (handler) Execute<H>(handler, call);
    return handler;
  }
};

}  // namespace ormo::engine
