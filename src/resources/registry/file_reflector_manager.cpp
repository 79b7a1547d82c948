/*
 * Keeps a table of the bundle files that are stored wrapped, answers lookups in it by full path,
 * and opens bundles. SetAppVersion has to run before StartLoadReflectFile, because the version
 * decides whether the update list takes part in the build. StartLoadResource then decrypts the
 * package list, merges in the update list's hashes and fills fileRefDic_, which ResetResourceKey
 * can alter later. A lookup cuts the full path down to one relative to its bundle folder,
 * remembers that in retDic_ and finds the entry by it.
 */
#include "resources/registry/file_reflector_manager.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/logger.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "resources/files/file_util.h"
#include "resources/paths/res_path_util.h"
#include "resources/update/resource_entry.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using core::Logger;

// Kept outside the manager, so Init, Restart and Destroy leave the flags alone. Both stay false
// until a version has been parsed.
struct VersionFlags {
  bool isOldVersion = false;
  bool is141Version = false;
};
Global<VersionFlags> versionFlags;

constexpr int kOldVersionLimit = 140;
constexpr int kReadsUpdateList = 141;

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The staged list when a patch waits, else the update tree's: member name → entry.
std::unordered_map<std::string, JsonInfo> ReadUpdateList() {
  std::unordered_map<std::string, JsonInfo> list;
  const fs::path staged = ResPathUtil::GetTempABUpdatePath() + "resource.json";
  // The staged list wins whenever it exists; the two lists are never merged.
  const fs::path path = IsFile(staged) ? staged : fs::path(ResPathUtil::GetABUpdatePath() + "resource.json");
  if (!IsFile(path)) return list;
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) return list;
  // emplace keeps the first entry when a key comes twice.
  for (auto& [key, entry] : ParseKeyedResourceList(text)) list.emplace(key, std::move(entry));
  return list;
}

// Cuts `root` off the front of `path`, then any "/" that follows it.
std::optional<std::string> Below(const std::string& path, const std::string& root) {
  // An empty root would match every path, so it counts as no match. With root "/data/ab/",
  // "/data/ab/ui/a.ab" gives "ui/a.ab"; the root itself gives "", which the lookup treats as no
  // entry.
  if (root.empty() || !path.starts_with(root)) return std::nullopt;
  std::string_view rest = std::string_view(path).substr(root.size());
  while (rest.starts_with('/')) rest.remove_prefix(1);
  return std::string(rest);
}

}  // namespace

void FileReflectorManager::Init() {
  retDic_.clear();
  fileRefDic_.clear();
}

void FileReflectorManager::Restart() {
  retDic_.clear();
  fileRefDic_.clear();
  // The member is passed by reference to a function that assigns it to itself, which leaves a
  // std::string unchanged.
  StartLoadReflectFile(filePath_);
}

void FileReflectorManager::Destroy() {
  retDic_.clear();
  fileRefDic_.clear();
}

void FileReflectorManager::StartLoadReflectFile(const std::string& filePath) {
  filePath_ = filePath;
  fileRefDic_.clear();
  retDic_.clear();
  StartLoadResource(is141Version());
}

void FileReflectorManager::StartLoadResource(bool loadAll) {
  try {
    // Read before the package list, so an exception here ends the build with the table still
    // empty.
    const std::unordered_map<std::string, JsonInfo> updates =
        loadAll ? ReadUpdateList() : std::unordered_map<std::string, JsonInfo>();
    const auto relative =
        FileUtil::PackageRelative(ResPathUtil::GetStreamABBasePath() + "resource_base.json");
    if (!relative) return;
    const std::optional<Bytes> bytes = FileUtil::ReadBytesStreamAsset(*relative);
    if (!bytes || bytes->empty()) return;
    const Bytes plain = QvEncryptDecryptTool::Decrypt(*bytes, QvEncryptDecryptTool::Key);
    const auto package =
        ParseKeyedResourceList(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    // Set only once the package list has been parsed; until then each lookup answers nothing.
    // Later rebuilds do not reset it.
    needCheck_ = true;
    for (const auto& [key, entry] : package) {
      // A hash in the package list is enough. Otherwise the update list's entry under the same key
      // counts, but only if it names the same path: for a package entry "a_1.ab" without a hash,
      // an update entry "a_1.ab" with one marks it wrapped, while "a_2.ab" does not. Files found
      // only in the update list get no entry here.
      bool wrapped = !entry.hash.empty();
      if (!wrapped) {
        const auto update = updates.find(key);
        wrapped =
            update != updates.end() && update->second.path == entry.path && !update->second.hash.empty();
      }
      if (!wrapped) continue;
      // A second wrapped entry for one path stops the build through the catch below, which logs
      // it; the entries already added stay.
      if (!fileRefDic_.emplace(entry.path, CreateKey(1, "")).second)
        throw Error("the package list names {} twice", entry.path);
    }
  } catch (...) {
    Logger::LogError("StartLoadResource ReadAllText ex:" + CurrentErrorText());
  }
}

// An unknown file and one known to be plain both give 0; GetFileDecryptRefKeyData tells them
// apart.
std::uint8_t FileReflectorManager::GetFileDecryptKey(const std::string& orgPath) {
  const std::optional<RefKeyData> data = GetFileDecryptRefKeyData(orgPath);
  return data ? data->key : 0;
}

std::optional<RefKeyData> FileReflectorManager::GetFileDecryptRefKeyData(const std::string& orgPath) {
  if (!needCheck_ || orgPath.empty()) return std::nullopt;
  auto cached = retDic_.find(orgPath);
  if (cached == retDic_.end()) {
    std::optional<std::string> relative = Below(orgPath, ResPathUtil::GetABBasePath());
    if (!relative) relative = Below(orgPath, ResPathUtil::GetABUpdatePath());
    // A path outside both folders is remembered as "", so it is not cut again. Only the relative
    // path is cached, never the entry, so a change by ResetResourceKey shows at the next lookup.
    cached = retDic_.emplace(orgPath, relative.value_or("")).first;
  }
  if (cached->second.empty()) return std::nullopt;
  const auto entry = fileRefDic_.find(cached->second);
  if (entry == fileRefDic_.end()) return std::nullopt;
  return entry->second;
}

// An exception from the engine is logged and becomes a null request, which LoadAssetBundle checks
// before it asks for the bundle.
std::shared_ptr<engine::BundleRequest> FileReflectorManager::LoadAssetBundleAsync(const std::string& path) {
  const std::string full = GetFilePath(path);
  try {
    return engine::AssetBundle::LoadFromFileAsync(full, engine::kBundleFileOffset);
  } catch (...) {
    Logger::LogError("Load Asset Bundle ex:" + CurrentErrorText() + " fullPath " + full);
    return nullptr;
  }
}

engine::AssetBundle* FileReflectorManager::LoadAssetBundleSync(const std::string& path) {
  const std::string full = GetFilePath(path);
  try {
    return engine::AssetBundle::LoadFromFile(full, engine::kBundleFileOffset);
  } catch (...) {
    Logger::LogError("Load Asset Bundle ex:" + CurrentErrorText() + " fullPath " + full);
    return nullptr;
  }
}

engine::AssetBundle* FileReflectorManager::LoadAssetBundle(const std::string& path) {
  const std::shared_ptr<engine::BundleRequest> request = LoadAssetBundleAsync(path);
  return request ? request->bundle() : nullptr;
}

// Drops the dots and reads the rest as one number: "1.4.1" becomes 141 and sets is141Version,
// "1.4.0" becomes 140 and counts as old.
void FileReflectorManager::SetAppVersion(std::string_view appVersion) {
  std::string digits;
  for (const char c : appVersion) {
    if (c != '.') digits += c;
  }
  int value = 0;
  const char* const end = digits.data() + digits.size();
  const auto [at, error] = std::from_chars(digits.data(), end, value);
  // Text that is not wholly a number leaves the earlier flags standing, and the log line below
  // then reports those.
  if (!digits.empty() && error == std::errc() && at == end) {
    versionFlags->isOldVersion = value <= kOldVersionLimit;
    versionFlags->is141Version = value == kReadsUpdateList;
  }
  Logger::LogSys(std::string("SetAppVersion:") + (versionFlags->isOldVersion ? "True" : "False"));
}

bool FileReflectorManager::isOldVersion() { return versionFlags->isOldVersion; }
bool FileReflectorManager::is141Version() { return versionFlags->is141Version; }

void FileReflectorManager::ResetResourceKey(std::uint8_t, const std::string& path, const std::string& hash) {
  const auto found = fileRefDic_.find(path);
  if (found != fileRefDic_.end()) {
    // A known path that becomes plain keeps its entry with key 0. An unknown plain path needs
    // none, since a missing entry already reads as 0.
    found->second = CreateKey(hash.empty() ? 0 : 1, "");
  } else if (!hash.empty()) {
    fileRefDic_.emplace(path, CreateKey(1, ""));
  }
}

Bytes FileReflectorManager::ReadStreams(std::istream& fs, std::int64_t offset) {
  fs.seekg(0, std::ios::end);
  const std::int64_t length = fs.tellg();
  // tellg gives -1 on a failed stream, which ends here as an empty result, as does an offset at or
  // past the end. For 10 bytes and offset 4, 6 bytes are read.
  if (length < 0 || offset < 0 || offset >= length) return {};
  Bytes bytes(static_cast<std::size_t>(length - offset));
  fs.seekg(offset);
  fs.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, fs.gcount())));
  return bytes;
}

std::optional<Bytes> FileReflectorManager::ReadAllBytes(const std::string& path) {
  try {
    // A missing file is an ordinary answer and is not logged; failing to open or read one is. An
    // empty file gives empty bytes, not nothing.
    if (!IsFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open {}", path);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("cannot read {}", path);
    return bytes;
  } catch (...) {
    Logger::LogError("ReadAllBytes ex:" + CurrentErrorText());
    return std::nullopt;
  }
}

}  // namespace ormo::resources
