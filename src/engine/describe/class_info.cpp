#include "engine/describe/class_info.h"

#include <map>

#include "engine/describe/saved.h"

namespace ormo::engine {
namespace {

// Filled while the process starts and read-only afterwards. Made on first use, since registrations run during
// the start of other translation units.
std::map<std::string, const ClassInfo*, std::less<>>& registry() {
  static auto* const classes = new std::map<std::string, const ClassInfo*, std::less<>>;
  return *classes;
}

}  // namespace

Object* ClassInfo::Create() const { return create_ ? create_() : nullptr; }

const MessageInfo* ClassInfo::FindMessage(std::string_view name) const {
  for (const ClassInfo* type = this; type; type = type->base_)
    for (const MessageInfo& message : type->messages_)
      if (message.name == name) return &message;
  return nullptr;
}

const ClassInfo* ClassInfo::Find(std::string_view name) {
  auto found = registry().find(name);
  return found == registry().end() ? nullptr : found->second;
}

void ClassInfo::Register(const ClassInfo& type) { registry().emplace(type.name(), &type); }

}  // namespace ormo::engine
