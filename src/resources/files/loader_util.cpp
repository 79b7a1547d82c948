/*
 * Tests and reads files that may lie in the package or on disk. Exists and ReadAllBytes first turn
 * the path into a full one through FileReflectorManager, then let FileUtil::PackageRelative choose
 * between the Android host and the file system. No state is kept between calls.
 */
#include "resources/files/loader_util.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/device/android_plugin.h"
#include "resources/files/file_util.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::resources {

namespace fs = std::filesystem;

bool LoaderUtil::Exists(std::string_view path) {
  const std::string full = FileReflectorManager::GetFilePath(path);
  if (const auto relative = FileUtil::PackageRelative(full)) return ExistsStreamAsset(*relative);
  // With an error code passed in, a test that fails answers false instead of throwing.
  std::error_code error;
  return fs::exists(fs::path(full), error);
}

bool LoaderUtil::ExistsStreamAsset(std::string_view path) {
  return engine::AndroidPlugin::IsAssetExists(path);
}

std::optional<Bytes> LoaderUtil::ReadBytesStreamAsset(std::string_view path) {
  if (!ExistsStreamAsset(path)) return std::nullopt;
  return engine::AndroidPlugin::GetAssetBytes(path);
}

std::optional<Bytes> LoaderUtil::ReadAllBytes(std::string_view path) {
  try {
    const fs::path file = FileReflectorManager::GetFilePath(path);
    if (const auto relative = FileUtil::PackageRelative(file.string())) {
      // When the host has no bytes, control falls through to the disk with the full path.
      if (auto bytes = engine::AndroidPlugin::GetAssetBytes(*relative)) return bytes;
    }
    std::error_code error;
    // A folder is answered like a missing file: nothing, and no log entry.
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("cannot open {}", file.string());
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("cannot read {}", file.string());
    return bytes;
  } catch (...) {
    core::Logger::LogError("ReadAllBytes ex:" + CurrentErrorText());
    return std::nullopt;
  }
}

void LoaderUtil::CreatPath(std::string_view path) { FileUtil::CreatPath(path); }

}  // namespace ormo::resources
