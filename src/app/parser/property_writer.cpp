/*
 * Loads the collected fields into the target and turns each reference token back into an object.
 */
#include "app/parser/property_writer.h"

#include "engine/scene/scene_object.h"

namespace ormo::app {

void PropertyWriter::Write() {
  engine::LoadSavedFields(
      target_.type(), [&](const engine::ClassInfo& level) { return level.Cast(&target_); }, fields_, *this);
}

engine::Object* PropertyWriter::ResolveObject(std::string_view path, const engine::ClassInfo& type) {
  // The number after the "#" is an index: "#2" means objects_[2], and one past the end gives null.
  const size_t index = std::stoul(std::string(path.substr(1)));
  engine::Object* object = index < objects_.size() ? engine::Object::Find(objects_[index]) : nullptr;
  if (!object || object->Is(type)) return object;
  // A component of another type stands for its scene object, so a sibling of the wanted type is
  // looked up there.
  if (auto* component = dynamic_cast<engine::Component*>(object))
    return component->sceneObject().GetComponentOf(type);
  return nullptr;
}

}  // namespace ormo::app
