// ObjectArg: an engine object as a script hands it over, alive or not. The binding turns any object proxy
// (or nil) into one without the liveness check that plain object parameters make, so that a member can tell
// a missing reference from a destroyed object. Main thread only.
#pragma once

#include "engine/object/object.h"

namespace ormo::engine {

struct ObjectArg {
  bool given = false;  // a reference was passed, live or not
  ObjectId id;

  ObjectArg() = default;
  ObjectArg(const Object* object) : given(object != nullptr), id(object ? object->id() : ObjectId{}) {}

  Object* get() const { return given ? Object::Find(id) : nullptr; }
  bool missing() const { return !given; }
  bool destroyed() const { return given && !get(); }
};

}  // namespace ormo::engine
