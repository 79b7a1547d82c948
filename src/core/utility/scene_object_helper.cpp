/*
 * Wraps scene-graph calls with null handling: the lookups by path and the clearing pass over null,
 * while Peer and AddComponent raise. The overloads taking an object forward to those taking its
 * transform.
 */
#include "core/utility/scene_object_helper.h"

namespace ormo::core {

engine::SceneObject* SceneObjectHelper::Instantiate(engine::Object* obj) {
  return dynamic_cast<engine::SceneObject*>(engine::Instantiate(obj));
}

engine::SceneObject* SceneObjectHelper::Child(engine::SceneObject* go, std::string_view subnode) {
  return go ? Child(&go->transform(), subnode) : nullptr;
}

engine::SceneObject* SceneObjectHelper::Child(engine::Transform* go, std::string_view subnode) {
  if (!go) return nullptr;
  engine::Transform* node = go->Find(subnode);
  return node ? &node->sceneObject() : nullptr;
}

engine::SceneObject* SceneObjectHelper::Peer(engine::SceneObject* go, std::string_view subnode) {
  if (!go) throw Error("Peer: the object is null");
  engine::Transform* parent = go->transform().parent();
  if (!parent) throw Error("Peer: '{}' has no parent", go->name());
  // The search starts at the parent, so the path may also lead back to the object itself; a path
  // that finds nothing gives null.
  return Child(parent, subnode);
}

void SceneObjectHelper::ClearChild(engine::SceneObject* go) {
  if (go) ClearChild(&go->transform());
}

void SceneObjectHelper::ClearChild(engine::Transform* go) {
  if (!go) return;
  // Counting down keeps the remaining indices valid even if a child were to leave the list at
  // once.
  for (int i = go->childCount() - 1; i >= 0; --i) engine::Destroy(&go->GetChild(i)->sceneObject());
}

engine::Component* SceneObjectHelper::AddComponent(engine::SceneObject* go, std::string_view assembly,
                                                   std::string_view classname) {
  if (!go) throw Error("AddComponent: the object is null");
  // Assembly "Game" and class "Door" look up "Game.Door".
  const std::string name = std::string(assembly) + "." + std::string(classname);
  engine::Component* component = go->AddComponentNamed(name);
  if (!component) throw Error("AddComponent: there is no component class '{}'", name);
  return component;
}

}  // namespace ormo::core
