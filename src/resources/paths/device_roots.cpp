#include "resources/paths/device_roots.h"

#include <filesystem>
#include <mutex>

#include "engine/base/global.h"

namespace ormo::resources {
namespace {

struct Stored {
  std::mutex mutex;
  DeviceRoots roots;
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
                   Absolute(roots.persistentDataPath)};
}

DeviceRoots DevicePaths::Get() {
  const std::lock_guard lock(stored->mutex);
  return stored->roots;
}

}  // namespace ormo::resources
