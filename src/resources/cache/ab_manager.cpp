/*
 * Opens bundles on demand, tracks their holders and closes them again, taking names and
 * dependencies from the index that StartLoadManifest fills. A load resolves the asset path to a
 * bundle name, opens the listed dependencies with a parent entry each, then opens or reuses the
 * bundle's own record and takes one reference. Releasing runs the other way: Close takes the
 * bundle's parent entry off its dependencies, which may close them in turn. Closed records stay in
 * both the map and the ordered list until Clear.
 */
#include "resources/cache/ab_manager.h"

#include <fmt/format.h>

#include <fstream>

#include "core/logger.h"
#include "core/timing/local_time.h"
#include "engine/assets/text_asset.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/time/time.h"
#include "resources/cache/loader_helper.h"
#include "resources/files/file_util.h"
#include "resources/paths/device_roots.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_manager.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;

constexpr const char* kManifestAsset = "AssetBundleConfig";
constexpr const char* kAtlasPrefix = "altas";
constexpr int kSnapshotRule = 57;

Global<ABManager::ShaderBundleHandler> shader_bundle_handler;

float Now() { return static_cast<float>(engine::Time::time()); }

// Marks the fetch ended when the downloader lets go of its callback, called or not.
class FetchTicket {
 public:
  explicit FetchTicket(std::shared_ptr<std::atomic<bool>> ended) : ended_(std::move(ended)) {}
  // A copy's destructor would mark the fetch ended while the downloader still holds the original.
  FetchTicket(const FetchTicket&) = delete;
  FetchTicket& operator=(const FetchTicket&) = delete;
  ~FetchTicket() { End(); }
  void End() { ended_->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> ended_;
};

}  // namespace

void ABManager::SetShaderBundleHandler(ShaderBundleHandler handler) {
  *shader_bundle_handler = std::move(handler);
}

void ABManager::Init() { Clear(); }

void ABManager::Restart() {
  // Bundles are closed first because Clear forgets the records that lead to them.
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) info->Unload(true, false);
  Clear();
}

void ABManager::Destroy() { Restart(); }

void ABManager::Clear() {
  // Dependency lists may loop; break them so that the records go.
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) info->m_DepABInfos.clear();
  m_ABInfoCache.clear();
  m_ABInfoOrder.clear();
  m_MissingBundleDic.clear();
}

bool ABManager::StartLoadManifest(bool check) {
  std::string path = ResPathUtil::GetMainABUpdatePath();
  // The updated manifest wins when its file exists; check forces the base one.
  if (check || !FileUtil::Exists(path)) path = ResPathUtil::GetMainABBasePath();
  Logger::Log("[ABManager]StartLoadManifest path is: " + path);
  engine::AssetBundle* bundle = FileReflectorManager::LoadAssetBundle(path);
  if (!bundle) {
    Logger::LogError("[ABManager]Asset Main Manifest is null! the path is: " + path, true);
    return false;
  }
  auto* asset = bundle->LoadAsset<engine::DataAsset>(kManifestAsset);
  if (!asset) {
    Logger::LogError(fmt::format("[ABManager]LoadAsset failed: {}:{}", kManifestAsset, path));
    bundle->Unload(true);
    return false;
  }
  bool loaded = true;
  // A parse error is caught here so that the bundle is still closed below and the caller gets
  // false.
  try {
    LoaderHelper::Init(AssetBundleConfig::Parse(asset->text()));
  } catch (const std::exception& error) {
    Logger::LogError(
        fmt::format("[ABManager]LoadAsset failed: {}:{}: {}", kManifestAsset, path, error.what()));
    loaded = false;
  }
  bundle->Unload(true);
  return loaded;
}

std::optional<std::string> ABManager::GetABNameByAssetName(std::string_view assetName) {
  std::optional<std::string> abName = LoaderHelper::GetAssetABName(assetName);
  if (!abName || abName->empty()) {
    Logger::LogError(
        fmt::format("[ABManager](GetABNameByAssetName)no asset bundle name found, assetName:{}", assetName),
        true);
    return std::nullopt;
  }
  if (!LoaderHelper::HasABPath(*abName)) {
    Logger::LogError(
        fmt::format("[ABManager](GetABNameByAssetName)no asset bundle path found, abName:{}, assetName:{}",
                    *abName, assetName));
    return std::nullopt;
  }
  return abName;
}

ABInfo* ABManager::Find(std::string_view name) const {
  const auto found = m_ABInfoCache.find(std::string(name));
  return found == m_ABInfoCache.end() ? nullptr : found->second.get();
}

// A record that is closed or still opening counts as absent, so callers act only on bundles whose
// open has finished.
ABInfo* ABManager::FindOpen(std::string_view name) const {
  ABInfo* info = Find(name);
  return info && info->AbLoaded() ? info : nullptr;
}

// Opens just the dependencies the manifest lists for this bundle, without descending into theirs.
// One whose file is missing is left out of the result, so the record does not wait for it until
// ReopenDependencies builds the list again.
std::vector<std::shared_ptr<ABInfo>> ABManager::OpenDependencies(const std::string& abName, bool keep,
                                                                 bool fetchMissing) {
  std::vector<std::shared_ptr<ABInfo>> deps;
  const std::vector<AssetBundleIndex>* relys = LoaderHelper::GetRelys(abName);
  if (!relys) return deps;
  const int parent = LoaderHelper::GetABIndex(abName);
  deps.reserve(relys->size());
  for (const AssetBundleIndex& rely : *relys) {
    if (rely.index == parent) continue;  // a bundle that names itself needs nothing more
    const std::optional<std::string> name = LoaderHelper::GetABName(rely.index);
    if (!name) continue;
    if (std::shared_ptr<ABInfo> open; GetABInfo(*name, open)) {
      open->AddParent(parent);
      if (!open->HasAbReq()) open->StartRequest();
      deps.push_back(std::move(open));
    } else if (std::shared_ptr<ABInfo> opened =
                   StartLoadAB(*name, true, parent, keep, nullptr, fetchMissing)) {
      deps.push_back(std::move(opened));
    }
  }
  return deps;
}

void ABManager::ReopenDependencies(ABInfo& record, bool keep) {
  record.SetDepInfos(OpenDependencies(record.m_AssetBundleName, keep, false));
}

std::shared_ptr<ABInfo> ABManager::LoadAssetBundleAsync(std::string_view assetName, bool fetchMissing) {
  const std::optional<std::string> abName = GetABNameByAssetName(assetName);
  if (!abName) return nullptr;
  const bool keep = LoaderHelper::IsNotUnloadAsset(assetName);

  std::shared_ptr<ABInfo> record;
  // A false answer may still set the record, when it is closed or opening. The one reference is
  // taken at once if the bundle is open, in StartLoadAB for a new record, and after the restart
  // otherwise.
  const bool open = GetABInfo(*abName, record);
  if (open) record->Retain(keep);

  // Every request waits for the dependencies, also when the record was open, closed or first made as a
  // dependency of another bundle.
  std::vector<std::shared_ptr<ABInfo>> deps = OpenDependencies(*abName, keep, fetchMissing);
  if (!record) {
    record = StartLoadAB(*abName, false, -1, keep, &deps, fetchMissing);
  } else {
    if (!open) {
      if (!record->HasAbReq()) record->StartRequest();
      record->Retain(keep);
    }
    record->SetDepInfos(std::move(deps));
  }
  return record;
}

engine::AssetBundle* ABManager::LoadAssetBundle(std::string_view assetName) {
  const std::shared_ptr<ABInfo> record = LoadAssetBundleAsync(assetName);
  return record ? record->AssetBundleValue() : nullptr;
}

std::shared_ptr<ABInfo> ABManager::StartLoadAB(const std::string& abName, bool hasParent, int parentPath,
                                               bool notUnload, std::vector<std::shared_ptr<ABInfo>>* depInfos,
                                               bool fetchMissing) {
  if (std::shared_ptr<ABInfo> info = AddABInfo(abName, hasParent, parentPath, notUnload, depInfos))
    return info;
  Logger::LogSys(
      fmt::format("[ABManager](StartLoadAB)load assetbundle failed. path: {} try download", abName));
  // Ended fetches go first, otherwise the old mark of a failed download would block a new try. A
  // mark that remains means a fetch is running, and no second one is asked for.
  ForgetEndedFetches();
  if (fetchMissing && !m_MissingBundleDic.contains(abName)) DownloadMissAB(abName);
  return nullptr;
}

std::shared_ptr<ABInfo> ABManager::AddABInfo(const std::string& path, bool hasParent, int parentPath,
                                             bool notUnload, std::vector<std::shared_ptr<ABInfo>>* depInfos) {
  // A known record is held and reopened in place; depInfos is used for new records only.
  if (const auto found = m_ABInfoCache.find(path); found != m_ABInfoCache.end()) {
    ABInfo& info = *found->second;
    info.RetainWithParent(notUnload, hasParent, parentPath);
    if (!info.HasAbReq()) info.StartRequest();
    return found->second;
  }
  const std::optional<std::string> hashed = LoaderHelper::GetABPathWithOutMD5(path);
  // Nothing is recorded or held until the file is found, so a failed call leaves the table
  // unchanged and can be repeated after a download.
  if (!hashed) return nullptr;
  const std::string* full = FileManager::Instance().GetABFullPath(*hashed);
  if (!full) return nullptr;

  auto info = std::make_shared<ABInfo>();
  info->m_AssetBundleName = path;
  info->m_fullPath = *full;
  info->m_IsUI = path.starts_with(kAtlasPrefix);
  info->RetainWithParent(notUnload, hasParent, parentPath);
  m_MissingBundleDic.erase(path);
  if (depInfos) info->SetDepInfos(*depInfos);
  info->StartRequest();
  m_ABInfoCache.emplace(path, info);
  m_ABInfoOrder.push_back(info);
  return info;
}

void ABManager::DownloadMissAB(const std::string& abName) {
  const std::optional<std::string> filePath = LoaderHelper::GetABPathWithOutMD5(abName);
  if (!filePath) return;
  // Without a downloader no mark is set, since no fetch would ever end it.
  if (!m_AssetBundleDownloader) {
    Logger::LogError(
        fmt::format("[ABManager](DownloadMissAB)no downloader to fetch bundle path: {}", *filePath));
    return;
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  m_MissingBundleDic[abName] = Fetch{ended};
  // The callback may be copied, so its copies share one ticket. The destructor runs when the last
  // copy goes, which ends the mark even if the callback was never called.
  auto ticket = std::make_shared<FetchTicket>(ended);
  m_AssetBundleDownloader->Download(
      *filePath,
      [ticket](const std::string& path, bool ok, int) {
        ticket->End();
        if (!ok)
          Logger::LogError("[ABManager](DownloadMissAB)download assetbundle failed, bundle path: " + path,
                           true);
      },
      0, true);
}

// Marks are removed lazily, so this has to run before the map is asked what is still being
// fetched.
void ABManager::ForgetEndedFetches() {
  std::erase_if(m_MissingBundleDic, [](const auto& entry) { return entry.second.ended->load(); });
}

bool ABManager::IsAnyABDownloading(std::string_view abName) {
  ForgetEndedFetches();
  if (m_MissingBundleDic.empty()) return false;
  if (m_MissingBundleDic.contains(std::string(abName))) return true;
  // A bundle waits for its dependencies too, so a running fetch of one listed for it counts.
  // Deeper ones are not looked at.
  if (const std::vector<AssetBundleIndex>* relys = LoaderHelper::GetRelys(abName)) {
    for (const AssetBundleIndex& rely : *relys) {
      const std::optional<std::string> name = LoaderHelper::GetABName(rely.index);
      if (name && m_MissingBundleDic.contains(*name)) return true;
    }
  }
  return false;
}

// The two answers differ: abInfo is set for any known record, while true means that its open has
// finished.
bool ABManager::GetABInfo(std::string_view path, std::shared_ptr<ABInfo>& abInfo) const {
  const auto found = m_ABInfoCache.find(std::string(path));
  if (found == m_ABInfoCache.end()) {
    abInfo = nullptr;
    return false;
  }
  abInfo = found->second;
  return abInfo->AbLoaded();
}

void ABManager::ReleaseAB(std::string_view assetName, bool unloadAllAssets) {
  const std::optional<std::string> abName = LoaderHelper::GetAssetABName(assetName);
  if (!abName || abName->empty()) {
    Logger::LogError(fmt::format("[ABManager](ReleaseAB)abName is null or empty. asset name: {}", assetName),
                     true);
    return;
  }
  if (ABInfo* info = FindOpen(*abName)) {
    // With two references this leaves one and the bundle stays open; with one, and no parent or
    // keep flag, it closes right away.
    info->Release();
    UnloadUnuseABImmediately(*info, unloadAllAssets);
  }
}

void ABManager::UnloadAB(std::string_view path, bool unloadAllAssets) {
  if (ABInfo* info = FindOpen(path); info && info->CanUnload(Now())) Close(*info, unloadAllAssets);
}

void ABManager::UnloadUnuseABImmediately(ABInfo& info, bool unloadAllAssets) {
  if (info.CanUnload(Now())) Close(info, unloadAllAssets);
}

void ABManager::Close(ABInfo& info, bool unloadAllAssets) {
  // The order matters when dependencies loop. Unload first makes this record read as closed, so if
  // A needs B and B needs A, closing A may close B, whose own look for A finds nothing open and
  // stops. Reset comes last and clears counts and parents for the next open.
  info.Unload(unloadAllAssets, false);
  ReleaseRelyAB(info.m_AssetBundleName, unloadAllAssets);
  info.Reset();
}

void ABManager::ReleaseRelyAB(const std::string& abName, bool unloadAllAssets) {
  const std::vector<AssetBundleIndex>* relys = LoaderHelper::GetRelys(abName);
  if (!relys) return;
  const int parent = LoaderHelper::GetABIndex(abName);
  // Goes backwards, the reverse of opening. Dropping the parent entry may leave a dependency
  // without a holder; it then closes here, and its own dependencies follow by the same path.
  for (auto rely = relys->rbegin(); rely != relys->rend(); ++rely) {
    const std::optional<std::string> name = LoaderHelper::GetABName(rely->index);
    if (ABInfo* info = name ? FindOpen(*name) : nullptr) {
      info->RemoveParent(parent);
      UnloadUnuseABImmediately(*info, unloadAllAssets);
    }
  }
}

void ABManager::UnloadUnuseABByCount(float time) {
  // The argument is an idle span: at 100 with a span of 30, a bundle last retained at 65 closes
  // and one retained at 80 stays. Dependencies freed by a close are measured against the current
  // time, so they need not wait out the span. Close resets records in place, so the list does not
  // change under the loop.
  const float before = Now() - time;
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) {
    if (info->CanUnload(before)) Close(*info, true);
  }
}

// Here cacheTime is a point in time, not a span: a bundle qualifies when it was last retained
// before it. Passing false asks for assets already loaded to be kept.
void ABManager::UnloadNotRefCountAB(float cacheTime) {
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) {
    if (info->AbLoaded() && info->m_RefCount == 0 && !info->m_KeepUnloaded && !info->m_IsUI &&
        info->m_LastRetainTime < cacheTime) {
      Close(*info, false);
    }
  }
}

// A kept bundle qualifies while exactly one reference remains; with two it stays. Close resets the
// count and the flag, so that last reference ends with it.
void ABManager::UnloadKeepUnloadedAB(float cacheTime) {
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) {
    if (info->AbLoaded() && info->m_RefCount == 1 && info->m_KeepUnloaded &&
        info->m_LastRetainTime < cacheTime) {
      Close(*info, false);
    }
  }
}

// True for a path without a bundle, false for a bundle that is not open. Otherwise exactly one
// reference and no parent must be left.
bool ABManager::CanAssetUnloadByAB(std::string_view assetPath) const {
  const std::optional<std::string> abName = LoaderHelper::GetAssetABName(assetPath);
  if (!abName || abName->empty()) return true;
  const ABInfo* info = FindOpen(*abName);
  return info && info->m_RefCount == 1 && !info->HasAnyParent();
}

bool ABManager::HasAnyParent(std::string_view path) const {
  const ABInfo* info = FindOpen(path);
  return info && info->HasAnyParent();
}

void ABManager::SetNotUnloadPath(std::string_view path, bool state) {
  if (ABInfo* info = FindOpen(path)) info->SetKeepUnloaded(state);
}

// Closed records remain in the list, so its size would count too many.
int ABManager::GetABCacheCount() const {
  int count = 0;
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) count += info->AbLoaded() ? 1 : 0;
  return count;
}

int ABManager::GetMissingBundleCount() {
  ForgetEndedFetches();
  return static_cast<int>(m_MissingBundleDic.size());
}

engine::Routine ABManager::LoadShader(std::string path, bool loadAsset) {
  // The open finishes before the handler starts, and a failed one hands it null.
  engine::AssetBundle* bundle = Instance().LoadAssetBundle(path);
  // A copy, so that installing another handler during the wait does not destroy the one running.
  const ShaderBundleHandler handler = *shader_bundle_handler;
  if (handler) co_await handler(bundle, loadAsset);
}

long ABManager::CurTimeStamp() { return core::LocalTime::EpochSeconds(); }

void ABManager::AbInfosSnapshot() const {
  const std::string file =
      fmt::format("{}/AbInfoSnapshot_{}.txt", DevicePaths::Get().persistentDataPath, CurTimeStamp());
  const float now = Now();
  std::string text;
  for (const std::shared_ptr<ABInfo>& info : m_ABInfoOrder) {
    if (!info->AbLoaded()) continue;
    text += fmt::format("ABName: {} \n\n", info->m_AssetBundleName);
    text += fmt::format("RefCount : {} \n\n", info->m_RefCount);
    text += fmt::format("LastUseTime : {} \n\n", info->m_LastRetainTime);
    // AliveTime counts from the last retain, not from the open: retained at 40 and written at 100
    // gives 60.
    text += fmt::format("AliveTime : {} \n\n", now - info->m_LastRetainTime);
    text += fmt::format("Parent : {} \n\n", info->HasAnyParent() ? "True" : "False");
    for (int parent : info->m_ParentHashSet) text += LoaderHelper::GetABName(parent).value_or("") + "\n";
    text += std::string(kSnapshotRule, '-') + "\n";
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  Logger::LogSys("AbInfosSnapshot written to " + file);
}

}  // namespace ormo::resources
