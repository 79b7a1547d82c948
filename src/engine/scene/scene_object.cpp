/*
 * Creates scene objects, adds and looks up their components, and delivers messages to them. Create
 * sets up the Transform and the component list together, and adding by class name ends in
 * AddComponentOf. Subtree lookups, tree messages and the searches by plain name or tag share one
 * depth-first walk, which prunes inactive branches unless told otherwise. Changes of the active
 * and enabled flags are recorded here and handed to world::Internals, which carries them out.
 */
#include "engine/scene/scene_object.h"

#include <functional>

#include "engine/base/log.h"
#include "engine/scene/world_state.h"

namespace ormo::engine {

using world::state;

SceneObject* SceneObject::Create(std::string name) {
  auto* object = new SceneObject;
  ObjectFactory::SetType(*object, ClassOf<SceneObject>());
  object->set_name(std::move(name));
  object->scene_ = world::Internals::ActiveSceneIndex();
  object->transform_ = static_cast<Transform*>(ClassOf<Transform>().Create());
  object->transform_->owner_ = object;
  object->transform_->placed_ = object->transform_;
  object->components_.push_back(object->transform_);
  object->transform_->Attach(nullptr, 1 << 30);
  // active_in_hierarchy_ starts false though active_flag_ starts true, so this refresh comes last,
  // once scene, Transform and component list are in place.
  world::Internals::RefreshActive(*object);
  return object;
}

Scene SceneObject::scene() const { return is_template_ ? Scene() : world::Internals::MakeScene(scene_); }

Component* SceneObject::AddComponentOf(const ClassInfo& type) {
  if (being_destroyed_ || destroyed())
    throw Error("{} is being destroyed: no component can be added", name());
  // A Transform class never adds a second Transform. Asking for plain Transform on an object with
  // a RectTransform answers the RectTransform; asking for RectTransform on an object with a plain
  // Transform replaces it; a subclass on another branch than the present one is logged and answers
  // null.
  if (type.IsA(ClassOf<Transform>()) && type.creatable()) {
    if (transform_->Is(type)) return transform_;
    if (type.IsA(transform_->type())) return world::Internals::ReplaceTransform(*this, type);
    Log::Error("{}: it has a {} already, which a {} cannot replace", name(), transform_->type().name(),
               type.name());
    return nullptr;
  }
  if (!type.IsA(ClassOf<Component>()) || !type.creatable()) {
    Log::Error("{}: {} is not a component that can be added", name(), type.name());
    return nullptr;
  }
  auto* component = static_cast<Component*>(type.Create());
  component->owner_ = this;
  // The replacement comes before placed_ is set, so that the new component records the Transform
  // that stays, not the one just replaced.
  if (const ClassInfo* needed = component->RequiredTransform(); needed && !transform_->Is(*needed))
    world::Internals::ReplaceTransform(*this, *needed);
  component->placed_ = transform_;
  components_.push_back(component);
  if (active_in_hierarchy_) {
    component->awoken_ = true;
    // Awake may destroy this component, switch it off or deactivate the object, so all three are
    // tested again before it is enabled. On an inactive object neither step runs here.
    Handle<Component> alive(component);
    world::RunHook(*component, "Awake", [&] { component->Awake(); });
    if (alive && component->enabled_ && active_in_hierarchy_) world::Internals::EnableComponent(*component);
  }
  return component;
}

Component* SceneObject::AddComponentNamed(std::string_view type_name) {
  const ClassInfo* type = ClassInfo::Find(type_name);
  if (!type) {
    Log::Error("{}: there is no component class named \"{}\"", name(), type_name);
    return nullptr;
  }
  return AddComponentOf(*type);
}

Component* SceneObject::GetComponentOf(const ClassInfo& type) const {
  for (Component* component : components_)
    if (!component->destroyed() && component->Is(type)) return component;
  return nullptr;
}

std::vector<Component*> SceneObject::GetComponentsOf(const ClassInfo& type) const {
  std::vector<Component*> found;
  for (Component* component : components_)
    if (!component->destroyed() && component->Is(type)) found.push_back(component);
  return found;
}

namespace {

SceneObject::LayerHook layer_hook = nullptr;  // set once by the system that keeps colliders in step

// Depth-first from `object` itself; `visit` answers false to stop.
bool WalkDown(const SceneObject& object, bool include_inactive,
              const std::function<bool(SceneObject&)>& visit) {
  // Answering true skips this branch but lets the walk go on to the siblings. Nothing active is
  // lost, since an object below an inactive one is inactive too.
  if (!include_inactive && !object.activeInHierarchy()) return true;
  if (!visit(const_cast<SceneObject&>(object))) return false;
  for (Transform* child : object.transform().children())
    if (!WalkDown(child->sceneObject(), include_inactive, visit)) return false;
  return true;
}

}  // namespace

Component* SceneObject::GetComponentInChildrenOf(const ClassInfo& type, bool include_inactive) const {
  Component* found = nullptr;
  // Template objects do not become active, so without this the walk would end at a template's root
  // and find nothing.
  WalkDown(*this, include_inactive || is_template_, [&](SceneObject& object) {
    found = object.GetComponentOf(type);
    return found == nullptr;
  });
  return found;
}

std::vector<Component*> SceneObject::GetComponentsInChildrenOf(const ClassInfo& type,
                                                               bool include_inactive) const {
  std::vector<Component*> found;
  WalkDown(*this, include_inactive || is_template_, [&](SceneObject& object) {
    for (Component* component : object.GetComponentsOf(type)) found.push_back(component);
    return true;
  });
  return found;
}

Component* SceneObject::GetComponentInParentOf(const ClassInfo& type) const {
  for (const Transform* at = transform_; at; at = at->parent())
    if (Component* found = at->sceneObject().GetComponentOf(type)) return found;
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (active_flag_ == active || destroyed()) return;
  active_flag_ = active;
  if (!is_template_) world::Internals::RefreshActive(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw Error("layer {} is outside 0 to 31", layer);
  if (layer_ == layer) return;
  layer_ = layer;
  if (layer_hook) layer_hook(*this);
}

void SceneObject::SetLayerHook(LayerHook hook) { layer_hook = hook; }

void SceneObject::SendMessage(std::string_view method, const MessageValue& argument) {
  // A receiver may add or remove components: the message goes to those there when it was sent. The lists
  // are kept per nesting level and reused, so that a message allocates nothing once warm.
  static std::vector<std::vector<Component*>> snapshots;
  static std::size_t depth = 0;
  // Depth 0 is a message sent from outside; a receiver that sends another one gets list 1, so the
  // outer list at 0 is not overwritten while it is still being walked.
  if (snapshots.size() <= depth) snapshots.resize(depth + 1);
  snapshots[depth].assign(components_.begin(), components_.end());
  const std::size_t level = depth++;
  // Gives the level back on every way out, an exception included; otherwise later messages would
  // start at too deep a level.
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{depth};
  // A nested message may grow the outer list: each step indexes afresh.
  for (std::size_t i = 0; i < snapshots[level].size(); ++i) {
    Component* component = snapshots[level][i];
    if (component->destroyed()) continue;
    if (const MessageInfo* message = component->type().FindMessage(method))
      world::RunHook(*component, message->name.c_str(), [&] { message->invoke(*component, argument); });
  }
}

void SceneObject::SendMessageToTree(std::string_view method, const MessageValue& argument) {
  std::vector<Handle<SceneObject>> objects;
  // Inactive objects and what lies below them get nothing, so an inactive root sends no message at
  // all. Handles are gathered before any receiver runs, since a receiver may destroy or move
  // objects; one that is merely deactivated meanwhile is still called.
  WalkDown(*this, false, [&](SceneObject& object) {
    objects.emplace_back(&object);
    return true;
  });
  for (const auto& object : objects)
    if (object) object->SendMessage(method, argument);
}

SceneObject* SceneObject::Find(std::string_view name_or_path) {
  const bool is_path = name_or_path.find('/') != std::string_view::npos;
  std::string_view first = name_or_path;
  if (is_path) {
    if (first.front() == '/') first.remove_prefix(1);
    first = first.substr(0, first.find('/'));
  }
  for (const world::SceneData& scene : state->scenes) {
    if (!scene.loaded) continue;
    for (Transform* root : scene.roots) {
      if (is_path) {
        if (root->sceneObject().name() != first) continue;
        // For "/Root/Arm/Hand", first is "Root", found at 1, and 1 + 4 gives rest = "/Arm/Hand";
        // without its slash, "Arm/Hand" is looked up from the root. For "/Root" rest is empty and
        // the root itself is meant.
        const std::string_view rest = name_or_path.substr(name_or_path.find(first) + first.size());
        Transform* found = rest.empty() ? root : root->Find(rest.substr(1));
        // An inactive match does not end the search: another root of the same name may hold an
        // active object at that path.
        if (found && found->sceneObject().activeInHierarchy()) return &found->sceneObject();
        continue;
      }
      SceneObject* found = nullptr;
      WalkDown(root->sceneObject(), false, [&](SceneObject& object) {
        if (object.name() == name_or_path) found = &object;
        return found == nullptr;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  for (const world::SceneData& scene : state->scenes) {
    if (!scene.loaded) continue;
    for (Transform* root : scene.roots) {
      SceneObject* found = nullptr;
      WalkDown(root->sceneObject(), false, [&](SceneObject& object) {
        if (object.tag() == tag) found = &object;
        return found == nullptr;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

// Components.

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed()) return;
  enabled_ = enabled;
  // Under an inactive owner, or on a template, only the flag is stored and no hook runs.
  if (!owner_->activeInHierarchy()) return;
  if (enabled)
    world::Internals::EnableComponent(*this);
  else
    world::Internals::DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return taking_part_; }

const std::string& Component::name() const { return owner_->name(); }
void Component::set_name(std::string name) { owner_->set_name(std::move(name)); }

}  // namespace ormo::engine
