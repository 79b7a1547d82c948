// The three platform folders that every on-device path is built from, as the engine's Application knows
// them from the command line: the streaming root (the package's read-only data), the data path (the
// installed package itself) and the persistent data folder (writable). Any thread may read them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ormo::resources {

struct DeviceRoots {
  std::string streamingAssetsPath;  // absolute, no trailing "/"
  std::string dataPath;             // absolute, no trailing "/"
  std::string persistentDataPath;   // absolute, no trailing "/"
  std::uint64_t generation = 0;     // changes whenever the roots change or the globals are reset

  bool operator==(const DeviceRoots&) const = default;
};

class DevicePaths {
 public:
  // The Application's paths, made absolute, so that a test for "inside the package" holds however the
  // command line named the folders.
  static DeviceRoots Get();
};

// A path built from the roots once and kept while they stay the same. Any thread.
class CachedPath {
 public:
  template <class Make>
  std::string Get(Make&& make) {
    const DeviceRoots roots = DevicePaths::Get();
    const std::lock_guard lock(mutex_);
    if (!value_ || roots_.generation != roots.generation) {
      value_ = make(roots);
      roots_ = roots;
    }
    return *value_;
  }

  // As Get, but a value that came out empty is built again at the next call.
  template <class Make>
  std::string GetNonEmpty(Make&& make) {
    std::string value = Get(make);
    if (value.empty()) {
      const std::lock_guard lock(mutex_);
      value_.reset();
    }
    return value;
  }

 private:
  std::mutex mutex_;
  DeviceRoots roots_;
  std::optional<std::string> value_;
};

}  // namespace ormo::resources
