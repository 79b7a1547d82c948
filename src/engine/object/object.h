// The base of everything the engine owns and others refer to: scene objects, components and assets.
//
// Nobody outside the engine holds an Object by pointer for longer than a call. They hold a Handle<T>, which
// answers false once the object is destroyed. Destroying marks the object dead at once (handles turn false,
// lookups skip it) and frees its memory only at the end of the frame, so that code running inside the object,
// such as a hook that destroyed its own owner, finishes safely.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::engine {

class ClassInfo;
class SceneObject;
class Transform;

// Index into the object table and the generation of the slot when the object took it. Never zero for a live
// object: generation 0 marks the empty id.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool empty() const { return generation == 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // A component has no name of its own: it answers, and renames, its scene object.
  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }

  ObjectId id() const { return id_; }
  bool destroyed() const { return destroyed_; }

  // The most derived described class. Set by the factory that made the object.
  const ClassInfo& type() const { return *type_; }
  bool Is(const ClassInfo& type) const;

  // Looks an object up by id: null when the id is empty, stale or its object destroyed.
  static Object* Find(ObjectId id);

  // Objects made since launch that are alive now. For tests and the profiler.
  static size_t LiveCount();

  // In describe/class_info.h, with the words a description uses.
  static void Describe(auto& type);

 protected:
  Object();

  // Marks the object dead and queues its memory for the end of the frame. Subclasses run their own hooks
  // first.
  void MarkDestroyed();

 private:
  friend class ObjectFactory;
  friend void FreeDestroyedObjects();

  std::string name_;
  ObjectId id_;
  const ClassInfo* type_ = nullptr;
  bool destroyed_ = false;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slot 0 is never used, so that an all-zero id is empty.
extern std::vector<ObjectSlot> object_slots;
}  // namespace detail

inline Object* Object::Find(ObjectId id) {
  if (id.index >= detail::object_slots.size()) return nullptr;
  const detail::ObjectSlot& slot = detail::object_slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

// Destroys the object at the end of this frame, or after `delay` seconds of game time. Destroying a scene
// object destroys its descendants and components; destroying a Transform is refused; assets are unloaded
// instead.
void Destroy(Object* object, float delay = 0);
// Destroys now: hooks run inside this call and handles turn false; memory goes at the end of the frame.
void DestroyImmediate(Object* object);
// Keeps a root object, with its subtree, through scene loads.
void SurviveSceneLoads(SceneObject* object);
// A deep copy of a scene object, of the object of a component (answering the copy's component) or of a
// template, with references inside the copy remapped to the copy. Placed under `parent`, or at the root of
// the active scene.
Object* Instantiate(Object* original, Transform* parent = nullptr, bool world_position_stays = false);

// Frees the memory of every object destroyed so far. The frame calls it last; tests may call it between
// steps.
void FreeDestroyedObjects();

// Sets the class of an object made outside the described factories. Only the engine calls this.
class ObjectFactory {
 public:
  static void SetType(Object& object, const ClassInfo& type) { object.type_ = &type; }
};

}  // namespace ormo::engine
