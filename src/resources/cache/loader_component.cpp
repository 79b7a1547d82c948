/*
 * Keeps a process-wide handle on the loader component, so that Instance searches the scene by name
 * only when no live one is known; Awake and OnDestroy keep the handle current.
 */
#include "resources/cache/loader_component.h"

#include <mutex>

#include "engine/base/global.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"

namespace ormo::resources {
namespace {

struct Slot {
  std::mutex lock;
  engine::Handle<LoaderComponent> instance;
};
Global<Slot> slot;

}  // namespace

LoaderComponent* LoaderComponent::Instance() {
  Slot& known = *slot;
  if (LoaderComponent* live = known.instance.get()) return live;
  const std::lock_guard lock(known.lock);
  engine::SceneObject* object = engine::SceneObject::Find(kObjectName);
  if (!object) {
    object = engine::SceneObject::Create(kObjectName);
    // Needed once, at creation: an object found by name is left as it is.
    engine::SurviveSceneLoads(object);
  }
  auto* component = object->GetComponent<LoaderComponent>();
  if (!component) component = object->AddComponent<LoaderComponent>();
  known.instance = component;
  return component;
}

void LoaderComponent::Awake() {
  if (!slot->instance) slot->instance = this;
}

void LoaderComponent::OnDestroy() {
  // Comparing ids keeps the handle intact when a duplicate component is destroyed.
  if (slot->instance.id() == id()) slot->instance.reset();
}

}  // namespace ormo::resources
