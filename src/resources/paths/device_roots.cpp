#include "resources/paths/device_roots.h"

#include <atomic>
#include <filesystem>

#include "engine/base/global.h"

namespace ormo::resources {
namespace {

// Never reset, so that a generation is never handed out twice in a process.
std::atomic<std::uint64_t> generations = 0;

struct Stored {
  std::mutex mutex;
  DeviceRoots roots{.generation = ++generations};
};
Global<Stored> stored;

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

}  // namespace

void DevicePaths::Set(DeviceRoots roots) {
  const std::lock_guard lock(stored->mutex);
  stored->roots = {Absolute(roots.streamingAssetsPath), Absolute(roots.dataPath),
                   Absolute(roots.persistentDataPath), ++generations};
}

DeviceRoots DevicePaths::Get() {
  const std::lock_guard lock(stored->mutex);
  return stored->roots;
}

}  // namespace ormo::resources
