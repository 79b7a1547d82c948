#include "app/boot/package_stamp.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/files/qv_file_func.h"
#include "core/logger.h"
#include "engine/crypto/md5.h"
#include "resources/paths/path_util.h"

namespace ormo::app {
namespace fs = std::filesystem;
using core::QvFileFunc;
namespace {

// The package's folders whose every file the digest reads, below the streaming root's resources.
constexpr const char* kDigestedFolders[] = {"config", "lua", "dll"};

fs::path PackageRoot() { return fs::path(resources::PathUtil::streamAssetPath()) / "resources/android"; }

fs::path StampPath() { return fs::path(resources::PathUtil::persistentDataPath()) / PackageStamp::kFileName; }

// Files in a stable order, each named by its place in the package so that a moved file changes the digest.
std::vector<fs::path> DigestedFiles(const fs::path& root) {
  std::vector<fs::path> files;
  if (QvFileFunc::IsExistFile(resources::PathUtil::GetResConfigBasePath()))
    files.emplace_back(resources::PathUtil::GetResConfigBasePath());
  for (const char* folder : kDigestedFolders) {
    const std::string below = (root / folder).string();
    if (!QvFileFunc::IsExistDirectory(below)) continue;
    for (const std::string& file : QvFileFunc::FindAllFiles(below, "*", false)) files.emplace_back(file);
  }
  std::sort(files.begin(), files.end());  // by path, part by part: the order every digest was made in
  return files;
}

bool HoldsFiles(const std::string& folder) {
  return QvFileFunc::IsExistDirectory(folder) && QvFileFunc::Contains(folder, "*", true);
}

}  // namespace

std::string PackageStamp::Digest() {
  const fs::path root = PackageRoot();
  // The packer's own digest, which its byte code (never the same twice) does not change.
  if (const std::string packed = (root / kPackagedDigest).string(); QvFileFunc::IsExistFile(packed))
    return QvFileFunc::FileToString(packed);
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
  const std::string stamp = StampPath().string();
  std::string digest;
  std::optional<std::string> recorded;  // none before the first boot that kept one
  try {
    digest = Digest();
    if (QvFileFunc::IsExistFile(stamp)) recorded = QvFileFunc::FileToString(stamp);
  } catch (const std::exception& failure) {
    core::Logger::LogError(std::string("[PackageStamp] the package cannot be read: ") + failure.what(), false,
                           false);
    return false;
  }
  if (digest.empty() || recorded == digest) return false;
  const std::string persistent = resources::PathUtil::persistentDataPath();
  const bool dropped =
      recorded && (HoldsFiles(persistent + "/update") || HoldsFiles(persistent + "/tempupdate"));
  if (dropped) {
    core::Logger::LogSys(
        "[PackageStamp] the package is not the one whose run installed the update here: the update "
        "is dropped, and the package plays as it was packed");
    QvFileFunc::DeleteDirectory(persistent + "/update");
    QvFileFunc::DeleteDirectory(persistent + "/tempupdate");
  }
  try {
    QvFileFunc::CreateDirectory(StampPath().parent_path().string());
    QvFileFunc::WriteText(stamp, digest);
  } catch (const std::exception& failure) {
    // The next boot digests the package again and finds no stamp, or the old one: nothing is lost.
    core::Logger::LogError(std::string("[PackageStamp] the stamp cannot be kept: ") + failure.what(), false,
                           false);
  }
  return dropped;
}

}  // namespace ormo::app
