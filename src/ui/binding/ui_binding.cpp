/*
 * Finds UI nodes by name and turns a node into the component that the first three letters of its
 * name stand for. Find searches below an object, then picks the component by the class name it is
 * given or, without one, by the prefix through FetchAbbrObject. Both ways end in ComponentOf,
 * which takes "SceneObject" to mean the node itself. The member functions work on the `nodes` list
 * instead: they look entries up, count them and strip their listeners. An entry may have lost its
 * object, so null is a normal value there.
 */
#include "ui/binding/ui_binding.h"

#include <fmt/format.h>

#include "core/logger.h"
#include "engine/text/ascii.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/slider.h"
#include "ui/binding/button_click_effect.h"
#include "ui/binding/ui_event_listener.h"
#include "ui/text/emoji_text.h"

namespace ormo::ui {
namespace {

constexpr std::string_view kSceneObject = "SceneObject";

const std::string_view* KindOf(std::string_view name) {
  if (name.size() < 3) return nullptr;  // a shorter name has no prefix
  // The loop must bind by reference: the returned pointer aims into the static table and so stays
  // valid after the loop. Case counts, so "btnOk" gives "Button" while "BtnOk" gives null.
  for (const auto& [prefix, kind] : UIBinding::ComponentAbbr())
    if (name.substr(0, 3) == prefix) return &kind;
  return nullptr;
}

// The component of the kind named `kind` on the object, or the object itself for "SceneObject".
engine::Object* ComponentOf(engine::SceneObject& node, std::string_view kind) {
  if (kind == kSceneObject) return &node;
  const engine::ClassInfo* type = engine::ClassInfo::Find(kind);
  // Null stands both for a class name that is not registered and for a node that lacks the
  // component.
  return type ? node.GetComponentOf(*type) : nullptr;
}

void StripListener(engine::SceneObject& node) {
  if (auto* listener = node.GetComponent<UIEventListener>()) listener->RemoveAllListeners();
}

}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& UIBinding::ComponentAbbr() {
  // Apart from "SceneObject", each kind must be a name that ClassInfo::Find knows, or its prefix
  // resolves to no component. Prefixes must be three letters long and differ, as the first match
  // wins.
  static const std::vector<std::pair<std::string_view, std::string_view>> table = {
      {"txt", "Text"},       {"img", "Image"},         {"rmg", "RawImage"},    {"srl", "ScrollRect"},
      {"tgl", "Toggle"},     {"tgg", "ToggleGroup"},   {"btn", "Button"},      {"trn", "Transform"},
      {"neg", kSceneObject}, {"rct", "RectTransform"}, {"inp", "InputField"},  {"sld", "Slider"},
      {"dro", "Dropdown"},   {"lit", "EmojiText"},     {"stm", "RichTextMesh"}};
  return table;
}

std::string UIBinding::ObjectText(const engine::ObjectArg<>& obj) {
  engine::Object* object = obj.get();
  if (!object) return "null";
  return fmt::format("{} ({})", object->name(), object->type().name());
}

std::optional<std::string> UIBinding::QueryType(const std::string& name) {
  const std::string_view* kind = KindOf(name);
  if (!kind) return std::nullopt;
  return std::string(*kind);
}

engine::Object* UIBinding::QueryNode(const std::string& name) const {
  // Searching from the back makes the later of two equal names win: with "btnOk" at 0 and "BTNOK"
  // at 3, the name "btnok" gives entry 3.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (engine::Object* node = it->get(); node && engine::EqualsIgnoringCase(node->name(), name)) return node;
  return nullptr;
}

engine::Object* UIBinding::QueryNodeIndex(int index) const {
  // With 4 nodes, 0 to 3 pass and 4 raises an error; a valid index whose object is gone gives null
  // instead.
  if (index < 0 || index >= int(nodes.size()))
    throw Error("UIBinding.QueryNodeIndex: index {} is outside the {} nodes", index, nodes.size());
  return nodes[size_t(index)].get();
}

int UIBinding::NodesCount() const {
  // One missing entry makes the whole count 0, so 0 means an empty or an incomplete list, while
  // QueryNodeIndex still answers for the entries that remain.
  for (const auto& node : nodes)
    if (!node) return 0;
  return int(nodes.size());
}

// Keeps the entries themselves and clears listeners by the type each one has; an entry without an
// object is skipped.
void UIBinding::ResetNode() {
  // A copy: a listener's owner may go while we strip it.
  const std::vector<engine::Handle<engine::Object>> walk = nodes;
  for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
    engine::Object* node = it->get();
    if (!node) continue;
    if (auto* object = dynamic_cast<engine::SceneObject*>(node)) {
      StripListener(*object);
    } else if (auto* at = dynamic_cast<engine::Transform*>(node)) {
      StripListener(at->sceneObject());
    } else if (auto* button = dynamic_cast<engine::Button*>(node)) {
      // A button has three places to clear: its onClick event, the UIEventListener on its object
      // and the actions in its ButtonClickEffect, which onClick knows nothing about.
      button->onClick.RemoveAllListeners();
      StripListener(button->sceneObject());
      if (auto* effect = button->GetComponent<ButtonClickEffect>()) effect->RemoveClickListeners();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(node)) {
      toggle->onValueChanged.RemoveAllListeners();
      StripListener(toggle->sceneObject());
    } else if (auto* slider = dynamic_cast<engine::Slider*>(node)) {
      slider->onValueChanged.RemoveAllListeners();
      StripListener(slider->sceneObject());
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(node)) {
      dropdown->onValueChanged.RemoveAllListeners();
      StripListener(dropdown->sceneObject());
    } else if (auto* scroll = dynamic_cast<engine::ScrollRect*>(node)) {
      scroll->onValueChanged.RemoveAllListeners();
      StripListener(scroll->sceneObject());
    } else if (auto* emoji = dynamic_cast<EmojiText*>(node)) {
      if (emoji->onHrefClick()) emoji->onHrefClick()->RemoveAllListeners();
      emoji->onCullStateChanged().RemoveAllListeners();
      StripListener(emoji->sceneObject());
    }
  }
}

engine::Transform* UIBinding::FindChildNodeUI(engine::Transform* parent, const std::string& childName) {
  if (!parent) return nullptr;
  // The parent's own lookup comes before the descent, so a match it finds beats one deeper in a
  // child's subtree. After that the children are searched depth first, in order, over a copy of
  // the child list.
  if (engine::Transform* found = parent->Find(childName)) return found;
  for (engine::Transform* child : std::vector<engine::Transform*>(parent->children()))
    if (engine::Transform* found = FindChildNodeUI(child, childName)) return found;
  return nullptr;
}

engine::SceneObject* UIBinding::BindingNode(engine::Object* obj) {
  if (auto* object = dynamic_cast<engine::SceneObject*>(obj)) return object;
  if (auto* component = dynamic_cast<engine::Component*>(obj)) return &component->sceneObject();
  return nullptr;
}

engine::Object* UIBinding::Find(engine::ObjectArg<> obj, const std::string& path, const std::string& comp) {
  engine::SceneObject* node = BindingNode(obj.get());
  if (!node) {
    core::Logger::LogWarn(
        fmt::format("The object `{}` is not neither Component nor SceneObject", ObjectText(obj)));
    return nullptr;
  }
  engine::Transform* found = FindChildNodeUI(&node->transform(), path);
  if (!found) {
    core::Logger::LogWarn(fmt::format("The object `{}` doesn't have a path `{}`", ObjectText(obj), path));
    return nullptr;
  }
  if (comp.empty()) {
    // The message is dropped here, so a node whose prefix gives no component answers null without
    // a log line from this function.
    std::optional<std::string> ignored;
    return FetchAbbrObject(&found->sceneObject(), ignored);
  }
  if (engine::Object* component = ComponentOf(found->sceneObject(), comp)) return component;
  core::Logger::LogWarn(
      fmt::format("The object `{}` doesn't have a path `{}`:`{}`", ObjectText(obj), path, comp));
  return nullptr;
}

engine::Object* UIBinding::FindByClass(engine::ObjectArg<> obj, const std::string& path,
                                       const engine::ClassInfo& comp) {
  return Find(obj, path, comp.name());
}

engine::Object* UIBinding::FetchAbbrObject(engine::ObjectArg<> obj, std::optional<std::string>& message) {
  engine::Object* object = obj.get();
  if (!object) {
    message = fmt::format("The object `{}` has been Destroyed", ObjectText(obj));
    return nullptr;
  }
  // The name is judged before the node type, so an object with an unknown prefix gets this message
  // even if it is neither a component nor a scene object.
  const std::string_view* kind = KindOf(object->name());
  if (!kind) {
    message = fmt::format("The object `{}` did not named as any ComponentAbbr", ObjectText(obj));
    return nullptr;
  }
  engine::SceneObject* node = BindingNode(object);
  if (!node) {
    message = fmt::format("The object `{}` is not neither Component nor SceneObject", ObjectText(obj));
    return nullptr;
  }
  // For a node named "txtTitle" the kind is "Text", so the result is that node's Text component.
  // Success clears the message, so text from an earlier call cannot be taken for a new failure.
  engine::Object* result = ComponentOf(*node, *kind);
  if (!result)
    message =
        fmt::format("The object `{}` has not Component(SceneObject) named `{}`", ObjectText(obj), *kind);
  else
    message.reset();
  return result;
}

}  // namespace ormo::ui
