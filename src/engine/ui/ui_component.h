// UIComponent: the base of UI components. It asks for a RectTransform on its object and hears what UI
// components react to: the rectangle changed size, the object moved, its parent changed, the canvases or
// canvas groups above it changed. The RectTransform and the canvases call these; they run inside the call
// that made the change. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {

class RectTransform;

class UIComponent : public Component {
 public:
  RectTransform& rectTransform() const;
  // Taking part in the frame: enabled, on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }

  const ClassInfo* RequiredTransform() const override;

  virtual void OnRectSizeChanged() {}
  virtual void OnTransformMoved() {}
  virtual void OnParentChanged() {}
  virtual void OnCanvasChanged() {}
  virtual void OnGroupChanged() {}

  // Calls `hear` on every UIComponent of the object.
  template <class Hear>
  static void Tell(SceneObject& object, Hear hear) {
    for (Component* component : object.components())
      if (auto* listener = dynamic_cast<UIComponent*>(component); listener && !component->destroyed())
        hear(*listener);
  }
  // The same for the object and every descendant.
  template <class Hear>
  static void TellBelow(SceneObject& object, Hear hear) {
    Tell(object, hear);
    for (Transform* child : object.transform().children()) TellBelow(child->sceneObject(), hear);
  }

  static void Describe(auto& type) {
    type.Named("UIComponent");
    type.Base(of<Component>);
    type.Method("IsActive", &UIComponent::IsActive,
                Says("", "true while the component takes part in the frame: enabled, on an active object"));
  }
};

}  // namespace ormo::engine
