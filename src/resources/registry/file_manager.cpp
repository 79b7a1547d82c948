/*
 * Answers path questions for the bundle system and remembers the answers in four maps, one per
 * kind of question, that only Restart empties. Each cached lookup tries its map first, works the
 * answer out on a miss and hands back a reference or pointer into the map. std::unordered_map
 * keeps its elements in place when it grows, so these stay valid until Restart. GetABName also
 * asks the resource mode on each call, through a source shared by the whole process.
 */
#include "resources/registry/file_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/global.h"
#include "resources/files/file_util.h"
#include "resources/files/loader_util.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;

// Empty until SetResourceModeSource is called; GetABName then works as in bundle mode.
Global<FileManager::ResourceModeSource> modeSource;

}  // namespace

void FileManager::SetResourceModeSource(ResourceModeSource source) { *modeSource = std::move(source); }

void FileManager::Init() {
  const std::string folder = ResPathUtil::GetABUpdatePath();
  std::error_code error;
  if (!fs::exists(folder, error)) fs::create_directories(folder);
}

void FileManager::Restart() {
  fullPathDict_.clear();
  abNameDict_.clear();
  asNameDict_.clear();
  fileNameWithoutDict_.clear();
}

// The update tree is asked first, so its copy hides the package's. A miss is not cached, so a
// bundle that arrives later is found by the next call.
const std::string* FileManager::GetABFullPath(const std::string& path) {
  if (const auto found = fullPathDict_.find(path); found != fullPathDict_.end()) return &found->second;
  std::string full = ResPathUtil::GetABUpdatePath() + path;
  std::error_code error;
  if (!fs::exists(full, error)) {
    // The package copy is looked for under the streaming path but returned under GetABBasePath,
    // the form the opener reads.
    if (!LoaderUtil::Exists(FileReflectorManager::GetFilePath(ResPathUtil::GetStreamABBasePath() + path)))
      return nullptr;
    full = ResPathUtil::GetABBasePath() + path;
  }
  return &fullPathDict_.emplace(path, std::move(full)).first->second;
}

const std::string& FileManager::GetAssetFullPath(const std::string& path) {
  if (const auto found = asNameDict_.find(path); found != asNameDict_.end()) return found->second;
  std::string name = path.starts_with(kAssetRoot) ? path : std::string(kAssetRoot) + path;
  return asNameDict_.emplace(path, std::move(name)).first->second;
}

const std::string& FileManager::GetFileNameWithOut(const std::string& path) {
  if (const auto found = fileNameWithoutDict_.find(path); found != fileNameWithoutDict_.end())
    return found->second;
  // stem() drops the folders and the last extension only: "ui/a.b.png" gives "a.b".
  return fileNameWithoutDict_.emplace(path, fs::path(path).stem().string()).first->second;
}

const std::string& FileManager::GetABName(const std::string& path) {
  const ResourceModeSource source = *modeSource;
  // Asked before the cache, so a change of mode takes effect at once. The result here refers to
  // the caller's own string and must not outlive it.
  if (source && source() == kRawResourceMode) return path;
  if (const auto found = abNameDict_.find(path); found != abNameDict_.end()) return found->second;
  std::string name;
  if (!IsAduitAB(path, name)) name = ResPathUtil::PathToABName(path);
  return abNameDict_.emplace(path, std::move(name)).first->second;
}

bool FileManager::IsAduitAB(std::string_view path, std::string& abName) {
  std::string s(path);
  // Lower case and forward slashes first, so "Audit\UI\Login.prefab" is matched as
  // "audit/ui/login.prefab" and gives "audit/ui.ab".
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return c == '\\' ? '/' : static_cast<char>(std::tolower(c)); });
  if (!s.starts_with("audit/")) {
    abName.clear();
    return false;
  }
  if (s.starts_with("audit/ui/")) {
    abName = "audit/ui.ab";
  } else if (s.starts_with("audit/role/")) {
    abName = "audit/role.ab";
  } else {
    abName = "audit/scene.ab";
  }
  return true;
}

std::string FileManager::FullPathForFilename(const std::string& path) { return path; }

bool FileManager::IsFileExist(const std::string&, bool) { return false; }

}  // namespace ormo::resources
