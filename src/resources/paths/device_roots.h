// The three platform folders that every on-device path is built from: the streaming root (the package's
// read-only data), the data path (the installed package itself) and the persistent data folder (writable).
// Set once at start-up, before any path is asked for; read from any thread afterwards.
#pragma once

#include <string>

namespace ormo::resources {

struct DeviceRoots {
  std::string streamingAssetsPath;  // no trailing "/"
  std::string dataPath;             // no trailing "/"
  std::string persistentDataPath;   // no trailing "/"
};

class DevicePaths {
 public:
  // Makes each root absolute and drops a trailing "/". Clears every cached path built from earlier roots.
  static void Set(DeviceRoots roots);
  static DeviceRoots Get();
};

}  // namespace ormo::resources
