// The package-aware existence test and byte read for the loading side of the resource system (bundle cache,
// loaders, manifest). They answer as FileUtil's members of the same names and differ only in what a failed
// read logs. Stateless; any thread may call.
#pragma once

#include <optional>
#include <string_view>

#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::resources {

class LoaderUtil {
 public:
  // Inside the package: the host's asset test of the path below the streaming root; otherwise the disk's.
  static bool Exists(std::string_view path);
  // `path` is already relative to the streaming root.
  static bool ExistsStreamAsset(std::string_view path);
  static std::optional<Bytes> ReadBytesStreamAsset(std::string_view path);
  // The host's bytes for a package path when it has them, else the file's; nothing for a missing file.
  static std::optional<Bytes> ReadAllBytes(std::string_view path);
  static void CreatPath(std::string_view path);
};

}  // namespace ormo::resources
