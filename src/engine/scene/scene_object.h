// SceneObject: a node of a scene, with a Transform and any number of components.
//
// Scenes own their objects and objects own their components. An object is active in the hierarchy when it
// and all its ancestors are active; only then do its components take part in the frame. Lookups match
// subclasses; "in children" means depth-first from the object itself.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/describe/describe.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace ormo::engine {

namespace world {
class Internals;
}  // namespace world

class SceneObject final : public Object {
 public:
  // Makes an active object at the root of the active scene.
  static SceneObject* Create(std::string name = "New Object");
  // The script constructor: `Engine.SceneObject(name)`.
  static SceneObject* CreateNamed(std::string name) { return Create(std::move(name)); }

  Transform& transform() const { return *transform_; }
  Scene scene() const;

  // Adds a component of that class: its Awake and OnEnable run inside this call when the object is active.
  // Null, with a log line, for a class that cannot be added. A subclass of Transform (RectTransform) is not
  // added beside the Transform but replaces it in place: the same pose, parent, children and sibling index;
  // handles to the old one turn false, so hold the object, not a reference to its Transform, across the
  // call. A component whose RequiredTransform() names such a subclass does the same before it wakes.
  Component* AddComponentOf(const ClassInfo& type);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponentOf(ClassOf<T>()));
  }
  // By the name of its class.
  Component* AddComponentNamed(std::string_view type_name);

  Component* GetComponentOf(const ClassInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponentOf(ClassOf<T>()));
  }
  std::vector<Component*> GetComponentsOf(const ClassInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  Component* GetComponentInChildrenOf(const ClassInfo& type, bool include_inactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    return static_cast<T*>(GetComponentInChildrenOf(ClassOf<T>(), include_inactive));
  }
  std::vector<Component*> GetComponentsInChildrenOf(const ClassInfo& type,
                                                    bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  Component* GetComponentInParentOf(const ClassInfo& type) const;
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParentOf(ClassOf<T>()));
  }
  const std::vector<Component*>& components() const { return components_; }

  bool activeFlag() const { return active_flag_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Hooks of the objects that this wakes or puts to sleep run inside this call.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Heard each time an object's layer changes, so that the system that keeps colliders in step with their
  // objects need not poll them. One hook for the process; main thread only.
  using LayerHook = void (*)(SceneObject&);
  static void SetLayerHook(LayerHook hook);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  // Calls the method of that name on every component of this object that has one.
  void SendMessage(std::string_view method, const MessageValue& argument = {});
  // The same for this object and every descendant.
  void SendMessageToTree(std::string_view method, const MessageValue& argument = {});

  // An active object of that name in a loaded scene, or at that "/" path from a root.
  static SceneObject* Find(std::string_view name_or_path);
  static SceneObject* FindWithTag(std::string_view tag);

  // Template objects are kept out of the frame: nothing on them ever wakes.
  bool is_template() const { return is_template_; }

  static void Describe(auto& type) {
    type.Named("SceneObject");
    type.Base(of<Object>);
    type.Constructor(&SceneObject::CreateNamed,
                     Says("name", "makes an active object with that name at the root of the active scene"));
    type.Property("name", &SceneObject::name, &SceneObject::set_name, Says("the object's name"));
    type.Property("transform", &SceneObject::transform,
                  Says("the object's Transform (a RectTransform on UI objects)"));
    type.Property("activeFlag", &SceneObject::activeFlag,
                  Says("whether the object itself is switched on, whatever its parents say"));
    type.Property(
        "activeInHierarchy", &SceneObject::activeInHierarchy,
        Says("true when the object and all its parents are active, so that its components take part"));
    type.Property("layer", &SceneObject::layer, &SceneObject::SetLayer,
                  Says("the object's layer, from 0 to 31; other numbers are refused"));
    type.Property("tag", &SceneObject::tag, &SceneObject::SetTag,
                  Says("the object's tag, empty unless set; FindWithTag looks for it"));
    type.Property("scene", &SceneObject::scene, Says("the scene the object is in"));
    type.Method("SetActive", &SceneObject::SetActive,
                Says("active",
                     "switches the object on or off; the hooks of the components it wakes or puts to sleep "
                     "run inside the call"));
    type.Method("HasTag", &SceneObject::HasTag, Says("tag", "true when the object's tag is exactly tag"));
    type.Method(
        "AddComponent", &SceneObject::AddComponentOf,
        Says("class",
             "adds a component of that class and answers it; its Awake and OnEnable run inside the call when "
             "the object is active; nil, with a log line, for a class that cannot be added"));
    type.Method("AddComponent", &SceneObject::AddComponentNamed,
                Says("className", "the same, the class given by its name"));
    type.Method("GetComponent", &SceneObject::GetComponentOf,
                Says("class", "the object's first component of that class or one built on it, or nil"));
    type.Method("GetComponents", &SceneObject::GetComponentsOf,
                Says("class", "every component of the object of that class or one built on it"));
    type.Method("GetComponentInChildren", &SceneObject::GetComponentInChildrenOf, Defaults(false),
                Says("class, includeInactive",
                     "the first such component on the object or below it, depth first; inactive objects are "
                     "skipped unless includeInactive is true"));
    type.Method("GetComponentsInChildren", &SceneObject::GetComponentsInChildrenOf, Defaults(false),
                Says("class, includeInactive",
                     "every such component on the object and below it, depth first; inactive objects are "
                     "skipped unless includeInactive is true"));
    type.Method(
        "GetComponentInParent", &SceneObject::GetComponentInParentOf,
        Says("class", "the first such component on the object or the nearest of its parents, or nil"));
    type.Method("SendMessage", &SceneObject::SendMessage, Defaults(MessageValue{}),
                Says("method, argument",
                     "calls the message of that name, with the argument if given, on every component of this "
                     "object that has one"));
    type.Method("SendMessageToTree", &SceneObject::SendMessageToTree, Defaults(MessageValue{}),
                Says("method, argument", "the same for this object and every object below it"));
    type.Static("Find", &SceneObject::Find,
                Says("nameOrPath",
                     "an active object of that name in a loaded scene, or the one at that \"/\" path from a "
                     "root; nil when there is none"));
    type.Static("FindWithTag", &SceneObject::FindWithTag,
                Says("tag", "an active object with that tag in a loaded scene, or nil"));
  }

 private:
  friend class World;
  friend class world::Internals;
  friend class Transform;
  friend class TemplateCopier;
  SceneObject() = default;

  std::vector<Component*> components_;  // the Transform first
  Transform* transform_ = nullptr;
  int scene_ = -1;  // index into the world's scenes, -1 for templates
  int layer_ = 0;
  std::string tag_;  // no tag
  bool active_flag_ = true;
  bool active_in_hierarchy_ = false;
  bool is_template_ = false;
  bool being_destroyed_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (Component* component : GetComponentsOf(ClassOf<T>())) found.push_back(static_cast<T*>(component));
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> found;
  for (Component* component : GetComponentsInChildrenOf(ClassOf<T>(), include_inactive))
    found.push_back(static_cast<T*>(component));
  return found;
}

}  // namespace ormo::engine
