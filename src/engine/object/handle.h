// A weak reference to an engine object, checked by generation.
//
// A Handle is false once its object is destroyed, and going through an empty or dead handle throws
// ormo::Error, which the script boundary turns into a Lua error: a script's mistake never becomes a crash.
// Copying is free; nothing is counted. Main thread only, like the objects.
#pragma once

#include <type_traits>

#include "engine/base/error.h"
#include "engine/object/object.h"

namespace ormo::engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object && !object->destroyed() ? object->id() : ObjectId{}) {}
  Handle(T& object) : Handle(&object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

  // Null when empty or destroyed.
  T* get() const { return id_.empty() ? nullptr : static_cast<T*>(Object::Find(id_)); }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  // Same object, or both empty or dead. A dead handle equals null, as a destroyed object equals none.
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }

 private:
  T& Checked() const {
    if (T* object = get()) return *object;
    throw Error("{}", id_.empty() ? "the object is null" : "the object has been destroyed");
  }

  ObjectId id_;
};

}  // namespace ormo::engine
