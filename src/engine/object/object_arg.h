// ObjectArg<T>: a tolerant object parameter, for the members that answer something of their own for a
// missing or destroyed object instead of refusing it. The binding hands such a member nil as missing and an
// object of class T as it is, alive or not; anything else is still refused. A plain `T*` parameter takes nil
// too but refuses a destroyed object before the member runs. Main thread only.
//
//   static void DetachFromParent(ObjectArg<SceneObject> go) {
//     if (SceneObject* object = go.get()) object->transform().SetParent(nullptr);
//   }
#pragma once

#include "engine/object/object.h"

namespace ormo::engine {

template <class T = Object>
class ObjectArg {
 public:
  ObjectArg() = default;
  // Native callers pass what they hold; null is missing.
  ObjectArg(const T* object) : given_(object != nullptr), id_(object ? object->id() : ObjectId{}) {}
  // An object that was handed over by id and may be gone by now.
  explicit ObjectArg(ObjectId id) : given_(true), id_(id) {}

  // The object while it lives; null when missing or destroyed.
  T* get() const { return given_ ? static_cast<T*>(Object::Find(id_)) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool missing() const { return !given_; }
  bool destroyed() const { return given_ && !Object::Find(id_); }

 private:
  bool given_ = false;  // a reference was passed, live or not
  ObjectId id_;
};

}  // namespace ormo::engine
