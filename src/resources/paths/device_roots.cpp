#include "resources/paths/device_roots.h"

#include <atomic>
#include <filesystem>

#include "engine/base/global.h"
#include "engine/device/application.h"

namespace ormo::resources {
namespace {

// Never reset, so that a generation is never handed out twice in a process.
std::atomic<std::uint64_t> generations = 0;

struct Stored {
  std::mutex mutex;
  // The Application's paths as last seen, before they were made absolute.
  std::string streaming, data, persistent;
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

DeviceRoots DevicePaths::Get() {
  std::string streaming = engine::Application::streamingAssetsPath();
  std::string data = engine::Application::dataPath();
  std::string persistent = engine::Application::persistentDataPath();
  Stored& s = *stored;
  const std::lock_guard lock(s.mutex);
  if (streaming != s.streaming || data != s.data || persistent != s.persistent) {
    s.roots = {Absolute(streaming), Absolute(data), Absolute(persistent), ++generations};
    s.streaming = std::move(streaming);
    s.data = std::move(data);
    s.persistent = std::move(persistent);
  }
  return s.roots;
}

}  // namespace ormo::resources
