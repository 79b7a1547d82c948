// For components that look an object up once and again only after it has gone: the object that `kept`
// refers to, or, while it refers to none alive, the one `find` answers, kept there for the next call.
// Main thread only, like the objects.
#pragma once

#include "engine/object/handle.h"

namespace ormo::engine {

template <class T, class Find>
T* KeepFound(Handle<T>& kept, Find&& find) {
  if (!kept) kept = find();
  return kept.get();
}

}  // namespace ormo::engine
