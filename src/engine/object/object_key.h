// An object's id as one number and back: the slot index above the generation. Tables key objects by it,
// and code that keeps an owner as a plain integer (the collision world's bodies, object-bound callbacks)
// stores it. Any thread; finding the object again is main-thread work.
#pragma once

#include <cstdint>

#include "engine/object/object.h"

namespace ormo::engine {

inline uint64_t ObjectKey(ObjectId id) { return uint64_t{id.index} << 32 | id.generation; }

inline ObjectId ObjectIdOfKey(uint64_t key) {
  return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
}

}  // namespace ormo::engine
