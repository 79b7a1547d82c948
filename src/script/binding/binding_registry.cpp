// The names of the classes that scripts see and of their members, for questions asked by name.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "script/binding/machine.h"

namespace ormo::script {
namespace {

struct ClassMembers {
  const engine::ClassInfo* base = nullptr;
  std::set<std::string, std::less<>> names;
};

struct Registry {
  std::map<std::string, const engine::ClassInfo*, std::less<>> by_name;  // full and plain names
  std::map<const engine::ClassInfo*, ClassMembers> members;
};

const Registry& TheRegistry() {
  // The lists are complete once the process has started; made on the first question, never changed.
  static const Registry* const registry = [] {
    auto* made = new Registry;
    for (const BindingList* list : BindingList::all())
      for (const BindingList::Make make : list->classes()) {
        const std::unique_ptr<ClassBinding> binding = make();
        ClassMembers& entry = made->members[binding->type];
        entry.base = binding->base;
        for (const auto& method : binding->methods) entry.names.insert(method.name);
        for (const auto& function : binding->statics) entry.names.insert(function.name);
        const std::string table = list->table();
        made->by_name.emplace(table.empty() ? binding->name : table + "." + binding->name, binding->type);
        made->by_name.emplace(binding->name, binding->type);
      }
    return made;
  }();
  return *registry;
}

}  // namespace

bool BindingList::HasMember(std::string_view class_name, std::string_view member) {
  const Registry& registry = TheRegistry();
  const auto found = registry.by_name.find(class_name);
  if (found == registry.by_name.end()) return false;
  for (const engine::ClassInfo* type = found->second; type;) {
    const auto entry = registry.members.find(type);
    if (entry == registry.members.end()) return false;
    if (entry->second.names.contains(member)) return true;
    type = entry->second.base;
  }
  return false;
}

}  // namespace ormo::script
