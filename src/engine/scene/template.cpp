/*
 * Turns JSON content into kept-out trees of scene objects, copies such trees, and places the
 * copies in scenes. Building and copying both run in two passes: first the objects and components
 * are made, then the saved fields are written, so that references can be resolved against a
 * complete tree. FieldsLoaded closes either path, and Place brings a finished copy into a scene.
 * Template and SceneAsset own their trees and give them up through DestroyTree, while Instantiate
 * and LoadSceneContent work on fresh copies.
 */
#include "engine/scene/template.h"

#include <functional>

#include "engine/base/log.h"
#include "engine/describe/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_state.h"

namespace ormo::engine {
namespace {

// Content keys of an object; everything else is an error, so that a misspelt key is found at pack time.
constexpr std::string_view kObjectKeys[] = {"name",      "active",     "layer",   "tag",
                                            "transform", "components", "children"};

// Resolves the references in one tree's content. Object paths start at the root, with "." for the
// root itself, and a component type picks the first such component on the object found. An absent
// object gives null, while an absent asset throws here. It holds references only, so root and
// resolver must outlive it.
class TreeContext final : public LoadContext {
 public:
  TreeContext(SceneObject& root, const AssetResolver& resolve) : root_(root), resolve_(resolve) {}

  Object* ResolveObject(std::string_view path, const ClassInfo& type) override {
    Transform* node = path == "." ? &root_.transform() : root_.transform().Find(path);
    if (!node) return nullptr;
    SceneObject& object = node->sceneObject();
    if (type.IsA(ClassOf<SceneObject>())) return &object;
    return object.GetComponentOf(type);
  }

  Object* ResolveAsset(std::string_view reference, const ClassInfo& type) override {
    Object* asset = resolve_ ? resolve_(reference, type) : nullptr;
    if (!asset) throw Error("no {} named \"{}\" can be had", type.name(), reference);
    return asset;
  }

 private:
  SceneObject& root_;
  const AssetResolver& resolve_;
};

SceneObject* MakeKeptOut(std::string name) {
  SceneObject* object = world::Internals::MakeTemplateObject(std::move(name));
  return object;
}

// A component whose fields are still to be read. content points into the caller's JSON, which must
// stay unchanged until Build is done; where is the prefix for error texts.
struct Pending {
  Component* component;
  const Json* content;
  std::string where;
};

// Applies an object's own keys at once, but only queues the transform and the component fields,
// then does the same for each child. where grows along the way and names the spot in errors.
void BuildNode(SceneObject& object, const Json& content, const std::string& where,
               std::vector<Pending>& pending, std::vector<std::pair<SceneObject*, const Json*>>& transforms) {
  if (!content.is_object()) throw Error("{}: an object must be a JSON object", where);
  for (const auto& [key, value] : content.items()) {
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      throw Error(
          "{}: unknown key \"{}\"; an object has name, active, layer, tag, transform, components and "
          "children",
          where, key);
  }
  if (auto name = content.find("name"); name != content.end()) {
    if (!name->is_string()) throw Error("{}.name: expected a string", where);
    object.set_name(name->get<std::string>());
  }
  if (auto active = content.find("active"); active != content.end()) {
    if (!active->is_boolean()) throw Error("{}.active: expected true or false", where);
    object.SetActive(active->get<bool>());
  }
  if (auto layer = content.find("layer"); layer != content.end()) {
    if (!layer->is_number_integer() || layer->get<int>() < 0 || layer->get<int>() > 31)
      throw Error("{}.layer: expected a layer number from 0 to 31", where);
    object.SetLayer(layer->get<int>());
  }
  if (auto tag = content.find("tag"); tag != content.end()) {
    if (!tag->is_string()) throw Error("{}.tag: expected a string", where);
    object.SetTag(tag->get<std::string>());
  }
  // The queue holds the object, not its Transform: a component added below may replace the
  // Transform before the values are read.
  if (auto transform = content.find("transform"); transform != content.end())
    transforms.emplace_back(&object, &*transform);
  if (auto components = content.find("components"); components != content.end()) {
    if (!components->is_array()) throw Error("{}.components: expected a list", where);
    for (size_t i = 0; i < components->size(); ++i) {
      const Json& entry = (*components)[i];
      const std::string at = fmt::format("{}.components[{}]", where, i);
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        throw Error("{}: a component needs \"type\", the name of its class", at);
      const std::string type_name = entry["type"].get<std::string>();
      const ClassInfo* type = ClassInfo::Find(type_name);
      // Plain Transform is refused because the object has one already and its values belong under
      // "transform". A subclass passes, and AddComponentOf then replaces the Transform with it.
      if (!type || !type->IsA(ClassOf<Component>()) || !type->creatable() || type == &ClassOf<Transform>())
        throw Error("{}: \"{}\" is not a component class that content can add", at, type_name);
      Component* component = object.AddComponentOf(*type);
      if (!component) throw Error("{}: \"{}\" could not be added", at, type_name);
      // A Health entry in second place on Player gets the prefix "Player.components[1](Health)".
      pending.push_back({component, &entry, at + "(" + type_name + ")"});
    }
  }
  if (auto children = content.find("children"); children != content.end()) {
    if (!children->is_array()) throw Error("{}.children: expected a list", where);
    for (size_t i = 0; i < children->size(); ++i) {
      SceneObject* child = MakeKeptOut("New Object");
      // The child joins the tree before its content is read, so that an error further down leaves
      // it within reach of Build's DestroyTree.
      child->transform().SetParent(&object.transform(), false);
      const Json& child_content = (*children)[i];
      // The child's content is not checked yet, hence the tests. An unnamed third child of Player
      // is reported as "Player/children[2]".
      std::string child_name =
          child_content.is_object() && child_content.contains("name") && child_content["name"].is_string()
              ? child_content["name"].get<std::string>()
              : fmt::format("children[{}]", i);
      BuildNode(*child, child_content, where + "/" + child_name, pending, transforms);
    }
  }
}

}  // namespace

SceneObject* TemplateCopier::Build(const Json& content, const AssetResolver& resolve) {
  SceneObject* root = MakeKeptOut("New Object");
  try {
    std::vector<Pending> pending;
    std::vector<std::pair<SceneObject*, const Json*>> transforms;
    std::string where = content.is_object() && content.contains("name") && content["name"].is_string()
                            ? content["name"].get<std::string>()
                            : std::string("object");
    BuildNode(*root, content, where, pending, transforms);
    // Fields come after every object and component exists, so that a reference may point anywhere in the
    // tree.
    TreeContext context(*root, resolve);
    for (auto [object, value] : transforms) {
      Transform& transform = object->transform();
      try {
        LoadSavedFields(
            transform.type(), [&](const ClassInfo& level) { return level.Cast(&transform); }, *value,
            context);
      } catch (const Error& error) {
        throw Error("{}.transform.{}", object->name(), error.what());
      }
    }
    for (const Pending& entry : pending) {
      Json fields = *entry.content;
      fields.erase("type");
      try {
        LoadSavedFields(
            entry.component->type(), [&](const ClassInfo& level) { return level.Cast(entry.component); },
            fields, context);
      } catch (const Error& error) {
        throw Error("{}.{}", entry.where, error.what());
      }
    }
    FieldsLoaded(*root);
  } catch (...) {
    DestroyTree(root);
    throw;
  }
  return root;
}

// Makes the whole tree first and fills copies, then writes the fields in a second pass. A field
// that refers to a later sibling can thus be remapped, because that sibling's copy is already in
// the map.
SceneObject* TemplateCopier::CopyTree(SceneObject& original,
                                      std::unordered_map<const Object*, Object*>& copies) {
  std::vector<std::pair<Component*, Component*>> pairs;
  std::function<SceneObject*(SceneObject&, Transform*)> copy = [&](SceneObject& from, Transform* parent) {
    SceneObject* to = MakeKeptOut(from.name());
    // Replaced before copies and pairs are filled, as they would otherwise keep the discarded
    // Transform. Components that require this class then find it in place when they are added.
    if (&from.transform().type() != &ClassOf<Transform>())
      world::Internals::ReplaceTransform(*to, from.transform().type());
    to->active_flag_ = from.activeFlag();
    to->layer_ = from.layer();
    to->tag_ = from.tag();
    if (parent) to->transform().SetParent(parent, false);
    copies[&from] = to;
    copies[&from.transform()] = &to->transform();
    pairs.emplace_back(&from.transform(), &to->transform());
    for (Component* component : from.components()) {
      if (component == &from.transform() || component->destroyed()) continue;
      Component* made = to->AddComponentOf(component->type());
      if (!made) continue;
      made->SetEnabled(component->enabled());
      copies[component] = made;
      pairs.emplace_back(component, made);
    }
    for (Transform* child : from.transform().children())
      if (!child->destroyed()) copy(child->sceneObject(), &to->transform());
    return to;
  };
  SceneObject* root = copy(original, nullptr);
  CopyContext context;
  context.copies = copies;
  for (auto [from, to] : pairs)
    CopySavedFields(
        from->type(), [&](const ClassInfo& level) -> const void* { return level.Cast(from); },
        [&](const ClassInfo& level) { return level.Cast(to); }, context);
  FieldsLoaded(*root);
  return root;
}

void TemplateCopier::FieldsLoaded(SceneObject& root) {
  // Children first: a transform may place itself from its parent's values, and moving the parent
  // afterwards leaves what the children worked out in place.
  for (Transform* child : root.transform().children()) FieldsLoaded(child->sceneObject());
  root.transform().OnFieldsLoaded();
}

void TemplateCopier::Place(SceneObject& root, Transform* parent, int scene) {
  world::Internals::Admit(root, parent, scene);
}

void TemplateCopier::DestroyTree(SceneObject* root) {
  if (root) world::Internals::DestroyKeptOut(*root);
}

Template::~Template() { DropReferences(); }

// root_ is null before the tree goes, so the destructor may call this again after an earlier drop;
// DestroyTree ignores null.
void Template::DropReferences() { TemplateCopier::DestroyTree(std::exchange(root_, nullptr)); }

Template* Template::FromContent(std::string name, const Json& content, const AssetResolver& resolve) {
  SceneObject* root = TemplateCopier::Build(content, resolve);
  auto* made = Asset::Make<Template>(std::move(name));
  made->root_ = root;
  return made;
}

SceneAsset::~SceneAsset() { DropReferences(); }

void SceneAsset::DropReferences() {
  for (SceneObject* root : roots_) TemplateCopier::DestroyTree(root);
  roots_.clear();
}

SceneAsset* SceneAsset::FromContent(std::string name, const Json& content, const AssetResolver& resolve) {
  if (!content.is_object() || !content.contains("objects") || !content["objects"].is_array())
    throw Error("a scene is an object with \"objects\", the list of its root objects");
  std::vector<SceneObject*> roots;
  // Build cleans up only the tree it fails on. If the third of three objects is bad, the first two
  // are destroyed here.
  try {
    for (const Json& object : content["objects"]) roots.push_back(TemplateCopier::Build(object, resolve));
  } catch (...) {
    for (SceneObject* root : roots) TemplateCopier::DestroyTree(root);
    throw;
  }
  auto* made = Asset::Make<SceneAsset>(std::move(name));
  made->roots_ = std::move(roots);
  return made;
}

// Copies into scenes.

Object* Instantiate(Object* original, Transform* parent, bool world_position_stays) {
  if (!original || original->destroyed()) throw Error("the object to copy is null or destroyed");
  SceneObject* source = nullptr;
  if (auto* object = dynamic_cast<SceneObject*>(original))
    source = object;
  else if (auto* component = dynamic_cast<Component*>(original))
    source = &component->sceneObject();
  else if (auto* made = dynamic_cast<Template*>(original))
    source = made->root();
  if (!source) throw Error("{} is not a scene object, a component or a template", original->name());

  std::unordered_map<const Object*, Object*> copies;
  SceneObject* copy = TemplateCopier::CopyTree(*source, copies);
  // The copied local values were relative to the original's parent, which the copy lacks. An
  // original at local (1, 0, 0) under an unturned, unscaled parent at (10, 0, 0) stands at (11, 0,
  // 0) in the world, so that is what the copy's root gets.
  if (!source->is_template() && !parent) {
    copy->transform().SetLocalPosition(source->transform().position());
    copy->transform().SetLocalRotation(source->transform().rotation());
    copy->transform().SetLocalScale(source->transform().lossyScale());
  }
  // The copy's local pose is read while it has no parent and then set as its world pose. With (1,
  // 2, 3) under a parent at (10, 0, 0), the copy ends at world (1, 2, 3); without the flag it
  // stays at local (1, 2, 3).
  if (parent && world_position_stays) {
    const Vector3 position = copy->transform().localPosition();
    const Quaternion rotation = copy->transform().localRotation();
    TemplateCopier::Place(*copy, parent, -1);
    copy->transform().SetPositionAndRotation(position, rotation);
  } else {
    TemplateCopier::Place(*copy, parent, -1);
  }
  // Whoever copies a component gets the matching component back; if it could not be added to the
  // copy, the lookup gives null.
  if (dynamic_cast<Component*>(original)) return copies[original];
  return copy;
}

int world::Internals::LoadSceneContent(SceneAsset& content, std::string_view name, LoadSceneMode) {
  const int index = AddSceneForLoad(std::string(name), std::string(name));
  // The scene is added first because Place needs its index. Each root has its own map, which
  // suffices since content references are resolved within one root's tree; a root is placed before
  // the next is copied.
  for (SceneObject* root : content.roots()) {
    std::unordered_map<const Object*, Object*> copies;
    SceneObject* copy = TemplateCopier::CopyTree(*root, copies);
    TemplateCopier::Place(*copy, nullptr, index);
  }
  return index;
}

}  // namespace ormo::engine
