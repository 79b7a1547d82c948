/*
 * Looks the object up by name anew on each call and keeps no pointer between calls.
 */
#include "core/world/ui_camera.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace ormo::core {

engine::Camera* FindUICamera() {
  engine::SceneObject* object = engine::SceneObject::Find(kUICameraName);
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace ormo::core
