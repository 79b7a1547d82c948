// UIBinding: names the nodes of a UI template so that a script can fetch them, resolves a node to the
// component its three-letter name prefix stands for ("btnOk" is a button), and strips the listeners of
// every node when a screen is reused. Its statics look nodes up below any object and never raise for a
// missing node: they answer null and log why. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/object_arg.h"
#include "engine/scene/component.h"

namespace ormo::ui {

class UIBinding : public engine::Component {
 public:
  // The names of the component kinds by prefix. "SceneObject" stands for the node itself.
  static const std::vector<std::pair<std::string_view, std::string_view>>& ComponentAbbr();

  std::vector<engine::Handle<engine::Object>> nodes;

  static std::optional<std::string> QueryType(const std::string& name);
  engine::Object* QueryNode(const std::string& name) const;
  engine::Object* QueryNodeIndex(int index) const;
  int NodesCount() const;
  void ResetNode();

  static engine::Transform* FindChildNodeUI(engine::Transform* parent, const std::string& childName);
  static engine::Object* Find(engine::ObjectArg<> obj, const std::string& path, const std::string& comp);
  static engine::Object* FindByClass(engine::ObjectArg<> obj, const std::string& path,
                                     const engine::ClassInfo& comp);
  static engine::Object* FetchAbbrObject(engine::ObjectArg<> obj, std::optional<std::string>& message);
  static bool IsDestroyed(engine::ObjectArg<> obj) { return obj.missing() || obj.destroyed(); }
  static engine::SceneObject* BindingNode(engine::Object* obj);
  // The engine's text form of an object, as the messages show it.
  static std::string ObjectText(const engine::ObjectArg<>& obj);

  static void Describe(auto& type) {
    type.Named("UIBinding");
    type.Base(engine::of<engine::Component>);
    type.Saved("nodes", &UIBinding::nodes, engine::Says("the bound nodes, in order"));
    type.Field("nodes", &UIBinding::nodes, engine::Says("the bound nodes, in order"));
    type.Method(
        "QueryType", +[](const UIBinding&, const std::string& name) { return QueryType(name); },
        engine::Says("name", "the component class registered for a node-name prefix, or nil"));
    type.Method("QueryNode", &UIBinding::QueryNode,
                engine::Says("name", "the bound node of that name, ignoring case; nil when none"));
    type.Method("QueryNodeIndex", &UIBinding::QueryNodeIndex,
                engine::Says("index", "the bound node at a 0-based index"));
    type.Method("NodesCount", &UIBinding::NodesCount,
                engine::Says("", "the number of bound nodes; 0 when one is missing or destroyed"));
    type.Method("ResetNode", &UIBinding::ResetNode,
                engine::Says("", "binds every node below whose name has a registered prefix"));
    type.Static(
        "FindChildNodeUI", &UIBinding::FindChildNodeUI,
        engine::Says("parent, childName", "a node below parent by name, searching the whole subtree"));
    type.Static(
        "Find", &UIBinding::Find, engine::Defaults(std::string()),
        engine::Says("obj, path, comp", "the node at path below obj, or its component of class comp"));
    type.Static(
        "Find", &UIBinding::FindByClass,
        engine::Says("obj, path, comp", "the node at path below obj, or its component of class comp"));
    type.Static(
        "FetchAbbrObject", &UIBinding::FetchAbbrObject,
        engine::Says("obj", "the component that a node's name prefix stands for, and a message when none"));
    type.Static("IsDestroyed", &UIBinding::IsDestroyed,
                engine::Says("obj", "true for nil and for a destroyed object"));
    type.Static(
        "BindingNode", +[](engine::ObjectArg<> obj) { return BindingNode(obj.get()); },
        engine::Says("obj", "the scene object of obj, or obj itself when it is one"));
  }
};

}  // namespace ormo::ui
