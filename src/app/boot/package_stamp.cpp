#include "app/boot/package_stamp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/files/qv_file_func.h"
#include "core/logger.h"
#include "engine/crypto/md5.h"
#include "resources/paths/path_util.h"

namespace ormo::app {
namespace fs = std::filesystem;
namespace {

// The package's folders whose every file the digest reads, below the streaming root's resources.
constexpr const char* kDigestedFolders[] = {"config", "lua", "dll"};

fs::path PackageRoot() { return fs::path(resources::PathUtil::streamAssetPath()) / "resources/android"; }

fs::path StampPath() { return fs::path(resources::PathUtil::persistentDataPath()) / PackageStamp::kFileName; }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in a stable order, each named by its place in the package so that a moved file changes the digest.
std::vector<fs::path> DigestedFiles(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code error;
  if (fs::is_regular_file(resources::PathUtil::GetResConfigBasePath(), error))
    files.emplace_back(resources::PathUtil::GetResConfigBasePath());
  for (const char* folder : kDigestedFolders) {
    const fs::path below = root / folder;
    if (!fs::is_directory(below, error)) continue;
    for (fs::recursive_directory_iterator it(below, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool HoldsFiles(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) return true;
  return false;
}

}  // namespace

std::string PackageStamp::Digest() {
  const fs::path root = PackageRoot();
  // The packer's own digest, which its byte code (never the same twice) does not change.
  if (std::error_code error; fs::is_regular_file(root / kPackagedDigest, error))
    return ReadText(root / kPackagedDigest);
  const std::vector<fs::path> files = DigestedFiles(root);
  if (files.empty()) return {};
  engine::Md5 digest;
  for (const fs::path& file : files) {
    const std::string name = file.lexically_relative(root).generic_string();
    const std::string content = engine::Md5FileHex(file);
    digest.Update(name.data(), name.size() + 1);  // with its terminator, so that names cannot run together
    digest.Update(content.data(), content.size());
  }
  return digest.FinishHex();
}

bool PackageStamp::Check() {
  std::string digest;
  try {
    digest = Digest();
  } catch (const std::exception& failure) {
    core::Logger::LogError(std::string("[PackageStamp] the package cannot be read: ") + failure.what(), false,
                           false);
    return false;
  }
  if (digest.empty()) return false;
  const fs::path stamp = StampPath();
  std::error_code error;
  const bool known = fs::exists(stamp, error);
  const std::string recorded = known ? ReadText(stamp) : std::string();
  if (recorded == digest) return false;
  const std::string persistent = resources::PathUtil::persistentDataPath();
  const bool dropped =
      known && (HoldsFiles(persistent + "/update") || HoldsFiles(persistent + "/tempupdate"));
  if (dropped) {
    core::Logger::LogSys(
        "[PackageStamp] the package is not the one whose run installed the update here: the update "
        "is dropped, and the package plays as it was packed");
    core::QvFileFunc::DeleteDirectory(persistent + "/update");
    core::QvFileFunc::DeleteDirectory(persistent + "/tempupdate");
  }
  fs::create_directories(stamp.parent_path(), error);
  std::ofstream(stamp, std::ios::binary | std::ios::trunc) << digest;
  return dropped;
}

}  // namespace ormo::app
