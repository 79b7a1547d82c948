// ormo-api-doc: writes the script API reference, read from the same class descriptions the binding uses, as
// markdown to standard output. `./dev docs` keeps docs/script-api.md with it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "script/binding/machine.h"

int main() {
  std::vector<ormo::script::ClassDoc> classes;
  for (const ormo::script::BindingList* list : ormo::script::BindingList::all())
    for (ormo::script::BindingList::Document document : list->documents()) {
      classes.push_back(document());
      classes.back().table = list->table();
    }
  std::sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) {
    return std::tie(a.table, a.name) < std::tie(b.table, b.name);
  });
  std::printf("# Script API\n\n");
  std::printf(
      "Every class that scripts see, with its members as scripts call them: `Class.Static(...)`, "
      "`object:Method(...)`, `object.property`. Types are Lua's (`number`, `string`, `boolean`, `function`, "
      "`{list}`) or class names; `?` marks what may be nil, `[...]` arguments that may be left out, and `->` "
      "what comes back. Generated from the classes' own descriptions by `./dev docs`.\n");
  for (const ormo::script::ClassDoc& doc : classes) {
    const std::string full = doc.table.empty() ? doc.name : doc.table + "." + doc.name;
    std::printf("\n## %s\n\n", full.c_str());
    if (!doc.base.empty()) std::printf("Extends %s.\n\n", doc.base.c_str());
    for (const std::string& line : doc.lines) std::printf("- %s\n", line.c_str());
  }
  return 0;
}
