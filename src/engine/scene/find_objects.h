// Finding components by class across every loaded scene, the one for persistent objects included.
// Main thread only.
#pragma once

#include "engine/describe/class_info.h"
#include "engine/scene/component.h"

namespace ormo::engine {

// The first component of that class (or a subclass) on an active object of a loaded scene, scenes in the
// order they were made and roots in order, each tree depth first; null when there is none.
Component* FindComponentOfClass(const ClassInfo& type);

template <class T>
T* FindComponentOfClass() {
  return static_cast<T*>(FindComponentOfClass(ClassOf<T>()));
}

}  // namespace ormo::engine
