#include "engine/object/object.h"

#include "engine/describe/class_info.h"
#include "engine/object/object_key.h"

namespace ormo::engine {
namespace detail {

std::vector<ObjectSlot> object_slots(1);

}  // namespace detail
namespace {

// Slots whose objects have been freed, ready to be taken again.
std::vector<uint32_t> free_slots;
// Objects destroyed this frame, freed by FreeDestroyedObjects.
std::vector<Object*> graveyard;
size_t live_count = 0;

}  // namespace

Object::Object() {
  uint32_t index;
  if (free_slots.empty()) {
    index = static_cast<uint32_t>(detail::object_slots.size());
    detail::object_slots.emplace_back();
  } else {
    index = free_slots.back();
    free_slots.pop_back();
  }
  detail::ObjectSlot& slot = detail::object_slots[index];
  slot.object = this;
  id_ = {index, slot.generation};
  ++live_count;
}

Object::~Object() {
  if (!destroyed_) {
    // Deleted without being destroyed first: the owner is tearing everything down at once.
    --live_count;
    detail::object_slots[id_.index].object = nullptr;
    ++detail::object_slots[id_.index].generation;
  }
  free_slots.push_back(id_.index);
}

bool Object::Is(const ClassInfo& type) const { return type_ && type_->IsA(type); }

size_t Object::LiveCount() { return live_count; }

void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  --live_count;
  detail::ObjectSlot& slot = detail::object_slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  graveyard.push_back(this);
}

void FreeDestroyedObjects() {
  // A destructor may destroy more objects; they join the line and are freed in this same call.
  while (!graveyard.empty()) {
    std::vector<Object*> dead;
    dead.swap(graveyard);
    for (Object* object : dead) delete object;
  }
}

}  // namespace ormo::engine

namespace ormo::engine {

uint64_t ObjectIdBits(const Object* object) { return object ? ObjectKey(object->id()) : 0; }

bool IsObjectAlive(const Object* object, uint64_t id) {
  return object && Object::Find(ObjectIdOfKey(id)) == object;
}

}  // namespace ormo::engine
