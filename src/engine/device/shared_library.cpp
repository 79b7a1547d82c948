#include "engine/device/shared_library.h"

#include <dlfcn.h>

#include "engine/base/error.h"

namespace ormo::engine {

SharedLibrary::SharedLibrary(std::string what, std::vector<std::string> names) : what_(std::move(what)) {
  std::string reasons;
  for (const std::string& name : names) {
    // Bound at once: a symbol that is missing shows here, not in the middle of a frame.
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    reasons += fmt::format("{}{}", reasons.empty() ? "" : "; ", dlerror());
  }
  throw Error("the {} library is not installed ({})", what_, reasons);
}

void* SharedLibrary::Find(const char* symbol) const {
  void* found = dlsym(handle_, symbol);
  if (!found) throw Error("the {} library has no {}", what_, symbol);
  return found;
}

}  // namespace ormo::engine
