// Feeds arbitrary text to the resource-list reader, as a downloaded list may hold anything. The reader must
// refuse or read, never crash or hang, and a path it lets through must stay inside its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/base/error.h"
#include "resources/update/resource_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ormo::resources;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& [key, entry] : ParseKeyedResourceList(text)) {
      if (!IsContainedPath(entry.path)) continue;
      // A contained path joined below a folder never leaves it.
      const std::filesystem::path folder = "/update/assetbundle";
      const std::filesystem::path joined = (folder / entry.path).lexically_normal();
      const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), joined.begin(), joined.end());
      if (end != folder.end()) std::abort();
    }
  } catch (const ormo::Error&) {
  }
  return 0;
}
