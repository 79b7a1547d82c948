// The three platform folders that every on-device path is built from: the streaming root (the package's
// read-only data), the data path (the installed package itself) and the persistent data folder (writable).
// Set once at start-up, before any path is asked for; read from any thread afterwards.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ormo::resources {

struct DeviceRoots {
  std::string streamingAssetsPath;  // no trailing "/"
  std::string dataPath;             // no trailing "/"
  std::string persistentDataPath;   // no trailing "/"
  std::uint64_t generation = 0;     // changes whenever the roots are set or reset

  bool operator==(const DeviceRoots&) const = default;
};

class DevicePaths {
 public:
  // Makes each root absolute and drops a trailing "/". Every path built from earlier roots is built again.
  static void Set(DeviceRoots roots);
  static DeviceRoots Get();
};

// A path built from the roots once and kept while they stay the same. Any thread.
class CachedPath {
 public:
  template <class Make>
  std::string Get(Make&& make) {
    const DeviceRoots roots = DevicePaths::Get();
    const std::lock_guard lock(mutex_);
    if (!value_ || roots_ != roots) {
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
