// One-line conveniences over the scene graph: copies, child and sibling lookup by "/" path, clearing
// children, and adding or fetching components. Stateless; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/error.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace ormo::core {

class SceneObjectHelper {
 public:
  // A copy of the object, when the copy is a scene object; else null.
  static engine::SceneObject* Instantiate(engine::Object* obj);

  // The object at the path below the node, or null.
  static engine::SceneObject* Child(engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Child(engine::Transform* go, std::string_view subnode);
  // The object at the path below the node's parent. A node without parent raises.
  static engine::SceneObject* Peer(engine::SceneObject* go, std::string_view subnode);
  // Destroys every child, last first; the engine completes it at the end of the frame.
  static void ClearChild(engine::SceneObject* go);
  static void ClearChild(engine::Transform* go);
  // Adds the component whose class is registered as assembly + "." + classname; raises when there is none.
  static engine::Component* AddComponent(engine::SceneObject* go, std::string_view assembly,
                                         std::string_view classname);

  // Replaces every T on the object by one new T (the old ones go at the end of the frame); null for null.
  template <class T>
  static T* Add(engine::SceneObject* go) {
    if (!go) return nullptr;
    for (T* old : go->GetComponents<T>()) engine::Destroy(old);
    return go->AddComponent<T>();
  }
  template <class T>
  static T* Add(engine::Transform* go) {
    return go ? Add<T>(&go->sceneObject()) : nullptr;
  }

  // The T on the object at the path below the node, or null.
  template <class T>
  static T* Get(engine::Transform* go, std::string_view subnode) {
    if (!go) return nullptr;
    engine::Transform* node = go->Find(subnode);
    return node ? node->sceneObject().GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* Get(engine::SceneObject* go, std::string_view subnode) {
    return go ? Get<T>(&go->transform(), subnode) : nullptr;
  }
  template <class T>
  static T* Get(engine::Component* go, std::string_view subnode) {
    return go ? Get<T>(&go->transform(), subnode) : nullptr;
  }
};

}  // namespace ormo::core
