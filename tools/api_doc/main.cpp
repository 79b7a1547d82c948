// ormo-api-doc: writes the script API reference, read from the same class descriptions the binding uses, as
// markdown to standard output. `./dev docs` keeps docs/script-api.md with it. With --luacheck it writes the
// same names as a standard for the Lua lint instead: every global and its members, so that `./dev lint`
// finds a misspelt class or member before the game runs; with --undescribed, the members whose lines do not
// say what they do. A description that names more or fewer parameters than its member takes is refused.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/binding/machine.h"

namespace {

using ormo::script::ClassDoc;
using ormo::script::MemberName;

std::vector<ClassDoc> Classes() {
  std::vector<ClassDoc> classes;
  for (const ormo::script::BindingList* list : ormo::script::BindingList::all())
    for (ormo::script::BindingList::Document document : list->documents()) {
      classes.push_back(document());
      classes.back().table = list->table();
    }
  std::sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) {
    return std::tie(a.table, a.name) < std::tie(b.table, b.name);
  });
  return classes;
}

void WriteReference(const std::vector<ClassDoc>& classes) {
  std::printf("# Script API\n\n");
  std::printf(
      "Every class that scripts see, with its members as scripts call them: `Class.Static(...)`, "
      "`object:Method(...)`, `object.property`. Types are Lua's (`number`, `string`, `boolean`, `function`, "
      "`{list}`) or class names; `?` marks what may be nil, `[...]` arguments that may be left out, and `->` "
      "what comes back. Generated from the classes' own descriptions by `./dev docs`.\n");
  for (const ClassDoc& doc : classes) {
    const std::string full = doc.table.empty() ? doc.name : doc.table + "." + doc.name;
    std::printf("\n## %s\n\n", full.c_str());
    if (!doc.base.empty()) std::printf("Extends %s.\n\n", doc.base.c_str());
    for (const std::string& line : doc.lines) std::printf("- %s\n", line.c_str());
  }
}

// The names of a class and of its objects, its bases' and the methods that extensions add included.
class SurfaceNames {
 public:
  explicit SurfaceNames(const std::vector<ClassDoc>& classes) {
    for (const ClassDoc& doc : classes) by_name_.emplace(doc.name, &doc);
    for (const ClassDoc& doc : classes)
      for (const auto& [target, method] : doc.extensions) extensions_[target].insert(method);
  }

  // `Class.Name`: a name and the class whose names it holds ("" for none), with whether scripts may set it.
  std::map<std::string, const MemberName*> Statics(const std::string& name) const {
    std::map<std::string, const MemberName*> names;
    ForChain(name, [&](const ClassDoc& doc) {
      for (const MemberName& member : doc.statics) names.emplace(member.name, &member);
    });
    return names;
  }

  std::map<std::string, bool> Members(const std::string& name) const {
    std::map<std::string, bool> names;
    ForChain(name, [&](const ClassDoc& doc) {
      for (const MemberName& member : doc.members) names.emplace(member.name, member.writable);
      if (auto added = extensions_.find(doc.name); added != extensions_.end())
        for (const std::string& method : added->second) names.emplace(method, false);
    });
    return names;
  }

  bool Known(const std::string& name) const { return by_name_.contains(name); }

 private:
  void ForChain(std::string name, const std::function<void(const ClassDoc&)>& visit) const {
    std::set<std::string> seen;  // a base named in a loop ends the walk
    while (!name.empty() && seen.insert(name).second) {
      const auto found = by_name_.find(name);
      if (found == by_name_.end()) return;
      visit(*found->second);
      name = found->second->base;
    }
  }

  std::map<std::string, const ClassDoc*> by_name_;
  std::map<std::string, std::set<std::string>> extensions_;
};

std::string Key(std::string_view name) { return "[\"" + std::string(name) + "\"]"; }

std::string Fields(const std::vector<std::string>& entries) {
  std::string text = "{fields = {";
  for (size_t i = 0; i < entries.size(); ++i) text += (i ? ", " : "") + entries[i];
  return text + "}}";
}

// A class's table: its statics, each with what it holds in turn (an enumeration's values, an object's
// members, a nested class's statics).
std::string ClassTable(const SurfaceNames& names, const std::string& name) {
  std::vector<std::string> entries;
  for (const auto& [key, member] : names.Statics(name)) {
    std::vector<std::string> inner;
    for (const std::string& value : member->values) inner.push_back(Key(value) + " = {}");
    if (names.Known(member->type)) {
      for (const auto& [nested, unused] : names.Statics(member->type)) inner.push_back(Key(nested) + " = {}");
      // What an object's member holds in turn is not followed: anything below it passes.
      for (const auto& [field, writable] : names.Members(member->type))
        inner.push_back(Key(field) + (writable ? " = {read_only = false, other_fields = true}"
                                               : " = {other_fields = true}"));
    }
    std::sort(inner.begin(), inner.end());
    inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
    std::string entry = Key(key) + " = ";
    if (inner.empty() && !names.Known(member->type))
      entry += member->writable ? "{read_only = false, other_fields = true}" : "{other_fields = true}";
    else
      entry += Fields(inner).insert(1, member->writable ? "read_only = false, " : "");
    entries.push_back(entry);
  }
  return Fields(entries);
}

void WriteLintStandard(const std::vector<ClassDoc>& classes) {
  const SurfaceNames names(classes);
  std::map<std::string, std::vector<std::string>> tables;  // "" for the globals
  for (const ClassDoc& doc : classes)
    tables[doc.table].push_back(Key(doc.name) + " = " + ClassTable(names, doc.name));
  std::printf(
      "-- The globals that scripts see and their members, for the Lua lint; written by ormo-api-doc.\n");
  std::printf("return {read_globals = {\n");
  for (const auto& [table, entries] : tables) {
    if (table.empty()) {
      for (const std::string& entry : entries) std::printf("  %s,\n", entry.c_str());
    } else {
      std::printf("  %s = %s,\n", Key(table).c_str(), Fields(entries).c_str());
    }
  }
  std::printf("}}\n");
}

}  // namespace

// The members whose description lines do not yet say what they do, one `Class.member` a line, the class
// under its table (`Engine.Camera.depth`).
void WriteUndescribed(const std::vector<ClassDoc>& classes) {
  for (const ClassDoc& doc : classes) {
    const std::string full = doc.table.empty() ? doc.name : doc.table + "." + doc.name;
    for (const std::string& member : doc.undescribed) std::printf("%s.%s\n", full.c_str(), member.c_str());
  }
}

int main(int argc, char** argv) {
  const std::vector<ClassDoc> classes = Classes();
  bool faulty = false;
  for (const ClassDoc& doc : classes)
    for (const std::string& fault : doc.faults) {
      std::fprintf(stderr, "ormo-api-doc: %s\n", fault.c_str());
      faulty = true;
    }
  if (faulty) return 1;
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--luacheck") {
    WriteLintStandard(classes);
  } else if (option == "--undescribed") {
    WriteUndescribed(classes);
  } else if (!option.empty()) {
    std::fprintf(stderr, "ormo-api-doc: usage: ormo-api-doc [--luacheck | --undescribed]\n");
    return 2;
  } else {
    WriteReference(classes);
  }
  return 0;
}
