// A singleton that is a component on a persistent scene object, such as the app driver.
//
// The owners add the component themselves; its creation hook makes its object survive scene loads and, when
// no live instance is registered, registers it. Instance never creates one: it answers the registered
// component, or the first live one in the loaded scenes once that one is destroyed, or null. The slot is an
// ormo::Global, emptied by ResetGlobals. Main thread only.
#pragma once

#include "engine/base/global.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::core {

template <class T>
class ComponentSingleton : public engine::Component {
 public:
  static T* Instance() {
    engine::Handle<T>& slot = *instance_;
    if (T* live = slot.get()) return live;
    slot = engine::FindComponentOfClass<T>();
    return slot.get();
  }

  // Subclasses that override it call this first.
  virtual void OnCreated() {
    engine::SurviveSceneLoads(&sceneObject());
    engine::Handle<T>& slot = *instance_;
    if (!slot) slot = static_cast<T*>(this);
  }

  void Awake() override { OnCreated(); }

 private:
  static inline Global<engine::Handle<T>> instance_;
};

}  // namespace ormo::core
