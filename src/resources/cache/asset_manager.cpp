/*
 * Answers asset requests from m_AssetInfoCache and goes to baseLoader on a miss. Load and
 * LoadAsync cache by path, Loads and LoadsAsync by bundle name, in the same map. Asynchronous
 * callbacks queue by path in m_AsyncLoadingCallback; for whole bundles, m_AsyncLoadingCallbackHelp
 * also lists the paths waiting on each bundle. CompleteLoad and CompleteLoads fill the entry, then
 * StartCallback takes the references and answers. Releases and the idle sweep both unload through
 * UnloadAssetImmediately, after which Forget returns the entry to the pool. Init has to come
 * first, since the loader in place before it is the neutral one.
 */
#include "resources/cache/asset_manager.h"

#include <fmt/format.h>

#include <fstream>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/loader_helper.h"
#include "resources/loaders/ab_loader.h"
#include "resources/loaders/res_loader.h"
#include "resources/paths/device_roots.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;
using core::ResEnum;

constexpr int kSnapshotRule = 59;

float Now() { return static_cast<float>(engine::Time::time()); }

const char* ResName(ResEnum type) {
  switch (type) {
    case ResEnum::RAW:
      return "RAW";
    case ResEnum::AB:
      return "AB";
    case ResEnum::RES:
      return "RES";
  }
  return "UNKNOWN";
}

// An unlisted "ui/login" becomes "ui/login.ab", while an unlisted name with a dot stays as it is,
// so a bundle name can be passed as well.
std::string BundleKey(const std::string& path) { return LoaderHelper::GetAssetABName(path).value_or(""); }

void LogWhenLoading(const std::string& assetPath) {
  Logger::Log(fmt::format("[AssetManager](ReleaseAsset)try release asset: {} when loading", assetPath));
}

}  // namespace

void AssetManager::Init(ResEnum resEnum, bool unload) {
  mResEnum = resEnum;
  m_unload = unload;
  FileManager::SetResourceModeSource(
      [] { return HasInstance() ? static_cast<int>(Instance().mResEnum) : 0; });
  Logger::Log(std::string("Init Res Type ") + ResName(resEnum));
  switch (resEnum) {
    case ResEnum::RAW:
      baseLoader = std::make_unique<RawLoader>();
      break;
    case ResEnum::RES:
      baseLoader = std::make_unique<ResLoader>();
      break;
    case ResEnum::AB:
      baseLoader = std::make_unique<ABLoader>();
      break;
    default:
      // Every load then answers null, through the neutral loader.
      Logger::LogError("not define res type.");
      baseLoader = std::make_unique<BaseLoader>();
      return;
  }
  baseLoader->Init();
  Clear();
}

// False with a non-null entry means the key is known but its asset was unloaded meanwhile; the
// caller then loads again and TakeEntry returns that same entry.
bool AssetManager::GetAssetInfo(const std::string& key, AssetInfo*& entry) const {
  const auto found = m_AssetInfoCache.find(key);
  entry = found == m_AssetInfoCache.end() ? nullptr : found->second.get();
  return entry && entry->HoldsSomething();
}

// An entry found under the key is reused with its m_RefCount untouched, so references given out
// before a reload still have to be released.
AssetInfo& AssetManager::TakeEntry(const std::string& key) {
  std::unique_ptr<AssetInfo>& slot = m_AssetInfoCache[key];
  if (!slot) slot = m_AssetInfoPool.New();
  return *slot;
}

void AssetManager::FillObjects(AssetInfo& entry, const AssetList& objects) {
  if (!entry.m_RawObjects) entry.m_RawObjects.emplace();
  for (engine::Object* object : objects) {
    // A later object of a name replaces the earlier: a picture's sprite shares its texture's name.
    if (auto* asset = dynamic_cast<engine::Asset*>(object)) (*entry.m_RawObjects)[asset->name()] = asset;
  }
}

engine::Object* AssetManager::Load(const std::string& assetPath, bool notUnload, int /*type*/) {
  if (assetPath.empty()) {
    engine::Log::Error("[AssetManager](Load)path is null or empty");
    return nullptr;
  }
  // Registered before the load, because a new entry's keep flag is read from these fragments
  // further down.
  if (notUnload) LoaderHelper::AddNotUnload(assetPath);
  AssetInfo* entry = nullptr;
  if (!GetAssetInfo(assetPath, entry)) {
    engine::Object* object = baseLoader->Load(assetPath);
    auto* asset = dynamic_cast<engine::Asset*>(object);
    if (!asset) return nullptr;
    entry = &TakeEntry(assetPath);
    entry->m_RawObject = asset;
    entry->m_KeepUnloaded = LoaderHelper::IsNotUnloadAsset(assetPath);
  }
  entry->Retain();
  return entry->m_RawObject.get();
}

void AssetManager::LoadAsync(const std::string& path, AssetCallback callback, bool notUnload, int /*type*/) {
  if (path.empty()) {
    if (callback) callback(nullptr);
    return;
  }
  if (notUnload) LoaderHelper::AddNotUnload(path);
  if (AssetInfo* entry = nullptr; GetAssetInfo(path, entry)) {
    entry->Retain();
    if (callback) callback(entry->m_RawObject.get());
    return;
  }
  // The first of three requests for one path makes the size 1 and starts the load; the others see
  // 2 and 3 and only wait. An empty callback is queued too and later takes a reference like the
  // rest.
  std::vector<AssetCallback>& waiting = m_AsyncLoadingCallback[path];
  waiting.push_back(std::move(callback));
  if (waiting.size() > 1) return;  // the load already running serves this request
  baseLoader->LoadAsync(path, [path](engine::Object* object) {
    if (HasInstance()) Instance().CompleteLoad(path, object);
  });
}

void AssetManager::CompleteLoad(const std::string& path, engine::Object* object) {
  auto* asset = dynamic_cast<engine::Asset*>(object);
  if (!asset) {
    StartCallback(path, nullptr);
    return;
  }
  AssetInfo* entry = nullptr;
  // A synchronous load that filled the entry meanwhile wins.
  if (!GetAssetInfo(path, entry)) {
    entry = &TakeEntry(path);
    entry->m_RawObject = asset;
    entry->m_KeepUnloaded = LoaderHelper::IsNotUnloadAsset(path);
  }
  StartCallback(path, entry);
}

void AssetManager::StartCallback(const std::string& assetPath, AssetInfo* entry,
                                 const std::string* fileName) {
  const auto found = m_AsyncLoadingCallback.find(assetPath);
  if (found == m_AsyncLoadingCallback.end()) return;
  // Taken out of the map before any callback runs, so a callback that asks for the same path
  // starts a new queue instead of growing the one being walked, and its release is not refused as
  // still loading.
  std::vector<AssetCallback> waiting = std::move(found->second);
  m_AsyncLoadingCallback.erase(found);

  engine::Handle<engine::Object> object;
  if (entry) {
    if (fileName && entry->m_RawObjects && !entry->m_RawObjects->empty()) {
      const auto named = entry->m_RawObjects->find(*fileName);
      if (named != entry->m_RawObjects->end()) object = named->second.get();
    } else {
      object = entry->m_RawObject.get();
    }
    // All references are taken before the first callback. With three waiters the count rises by 3,
    // so if the first callback releases at once, 2 remain for the others.
    for (size_t i = 0; i < waiting.size(); ++i) entry->Retain();
  }
  // Callbacks may release, reload or unload: each answer is read afresh, and a failing callback costs no
  // other waiter its answer.
  for (const AssetCallback& callback : waiting) {
    if (!callback) continue;
    try {
      callback(object.get());
    } catch (...) {
      Logger::LogError(fmt::format("[AssetManager](StartCallback)callback failed. path: {}: {}", assetPath,
                                   CurrentErrorText()));
    }
  }
}

engine::Object* AssetManager::Loads(const std::string& path, const engine::ClassInfo& objectType,
                                    int /*type*/) {
  const std::string abName = BundleKey(path);
  const std::string& name = FileManager::Instance().GetFileNameWithOut(path);
  AssetInfo* entry = nullptr;
  if (!GetAssetInfo(abName, entry)) {
    std::optional<AssetList> objects = baseLoader->Loads(path, objectType);
    if (!objects) return nullptr;
    entry = &TakeEntry(abName);
    FillObjects(*entry, *objects);
  }
  engine::Asset* found = nullptr;
  if (entry->m_RawObjects) {
    if (const auto named = entry->m_RawObjects->find(name); named != entry->m_RawObjects->end()) {
      found = named->second.get();
    }
  }
  // Only a missing name is an error. A name whose asset was unloaded meanwhile returns null
  // without a log line and without taking a reference.
  if (!entry->m_RawObjects || !entry->m_RawObjects->contains(name)) {
    Logger::LogError(fmt::format("[AssetManager](Loads)Loads failed. path: {}, object count: {}", path,
                                 entry->m_RawObjects ? entry->m_RawObjects->size() : 0));
    return nullptr;
  }
  if (found) entry->Retain();
  return found;
}

void AssetManager::LoadsAsync(const std::string& path, AssetCallback callback, int /*type*/,
                              bool /*isAsync*/) {
  const std::string abName = BundleKey(path);
  if (AssetInfo* entry = nullptr; GetAssetInfo(abName, entry)) {
    const std::string& name = FileManager::Instance().GetFileNameWithOut(path);
    engine::Asset* found = nullptr;
    if (entry->m_RawObjects) {
      if (const auto named = entry->m_RawObjects->find(name); named != entry->m_RawObjects->end()) {
        found = named->second.get();
        entry->Retain();
      }
    }
    if (callback) callback(found);
    return;
  }
  // LoadAsync queues in the same map, so the request joins whichever kind of load is already
  // running for the path and is answered when that one completes.
  if (auto waiting = m_AsyncLoadingCallback.find(path); waiting != m_AsyncLoadingCallback.end()) {
    waiting->second.push_back(std::move(callback));
    return;
  }
  m_AsyncLoadingCallback[path].push_back(std::move(callback));
  // Two assets of one bundle queue under their own paths, but the second path makes this list 2
  // long and starts no load of its own.
  std::vector<std::string>& paths = m_AsyncLoadingCallbackHelp[abName];
  paths.push_back(path);
  if (paths.size() > 1) return;  // the bundle's load already running serves this path
  baseLoader->LoadsAsync(path, [abName](std::optional<AssetList> objects) {
    if (HasInstance()) Instance().CompleteLoads(abName, std::move(objects));
  });
}

void AssetManager::CompleteLoads(const std::string& abName, std::optional<AssetList> objects) {
  AssetInfo* entry = nullptr;
  if (objects && !objects->empty() && !GetAssetInfo(abName, entry)) {
    entry = &TakeEntry(abName);
    FillObjects(*entry, *objects);
  }
  const auto found = m_AsyncLoadingCallbackHelp.find(abName);
  if (found == m_AsyncLoadingCallbackHelp.end()) return;
  const std::vector<std::string> paths = std::move(found->second);
  m_AsyncLoadingCallbackHelp.erase(found);
  for (const std::string& path : paths) {
    // From here on the pointer is only tested for null, never followed: an earlier answer in this
    // loop may have sent the entry back to the pool.
    if (!entry) {
      StartCallback(path, nullptr);
      continue;
    }
    // Each answer may have released or unloaded the entry: look it up again.
    AssetInfo* current = nullptr;
    GetAssetInfo(abName, current);
    StartCallback(path, current, &FileManager::Instance().GetFileNameWithOut(path));
  }
}

bool AssetManager::GetAssetRef(const std::string& path, std::shared_ptr<AssetRefBase>& arb) const {
  const auto found = m_AssetInfoCache.find(path);
  if (found == m_AssetInfoCache.end()) {
    arb = nullptr;
    return false;
  }
  arb = found->second->m_AssetRef;
  return true;
}

bool AssetManager::IsLoadedAsset(const std::string& path) const {
  AssetInfo* entry = nullptr;
  return GetAssetInfo(path, entry);
}

size_t AssetManager::WaitingCount(const std::string& path) const {
  const auto found = m_AsyncLoadingCallback.find(path);
  return found == m_AsyncLoadingCallback.end() ? 0 : found->second.size();
}

void AssetManager::ReleaseAsset(const std::string& assetPath) {
  // The waiting requests have taken no reference yet, so there is nothing of theirs to give back;
  // the call is logged and dropped.
  if (m_AsyncLoadingCallback.contains(assetPath)) {
    LogWhenLoading(assetPath);
    return;
  }
  // The path's own entry comes first. An asset obtained through Loads has none and is released on
  // its bundle's entry, such as "ui/login.ab" for "ui/login".
  if (!RemoveAssetInfo(assetPath)) RemoveAssetInfo(BundleKey(assetPath));
}

// True means that an entry lost one reference, not that it was unloaded; ReleaseAsset relies on
// this to avoid releasing twice.
bool AssetManager::RemoveAssetInfo(const std::string& key) {
  AssetInfo* entry = nullptr;
  if (!GetAssetInfo(key, entry)) return false;
  entry->Release();
  if (UnloadAssetImmediately(key, *entry, Now())) Forget(key);
  return true;
}

// The entry must already be unloaded and reset, because the pool hands it out again as it is.
// References to it must not be used afterwards.
void AssetManager::Forget(const std::string& key) {
  const auto found = m_AssetInfoCache.find(key);
  if (found == m_AssetInfoCache.end()) return;
  m_AssetInfoPool.Delete(std::move(found->second));
  m_AssetInfoCache.erase(found);
}

// Unloads only when both the loader and the entry agree; otherwise nothing changes. Removing the
// key is left to the caller, since the sweep calls this while iterating over the map.
bool AssetManager::UnloadAssetImmediately(const std::string& key, AssetInfo& entry, float time) {
  if (!baseLoader->CanUnloadAB(key) || !entry.CanUnload(time)) return false;
  // The order matters: Reset drops the objects that Unload needs, and the bundle is given back
  // only after its assets.
  entry.Unload(m_unload);
  entry.Reset();
  baseLoader->ReleaseAB(key, true);
  return true;
}

// Drops one reference on the bundle's entry without trying to unload it, so an entry that reaches
// 0 stays cached until a later sweep or release.
void AssetManager::OnlyReleaseAssetInfoRefCount(const std::string& assetPath) {
  if (m_AsyncLoadingCallback.contains(assetPath)) {
    LogWhenLoading(assetPath);
    return;
  }
  if (AssetInfo* entry = nullptr; GetAssetInfo(BundleKey(assetPath), entry)) entry->Release();
}

// Fragments are read only when an entry is filled, so the flag is also set on an entry already
// cached: the path's own, or else its bundle's.
void AssetManager::AddNotUnload(const std::string& path) {
  LoaderHelper::AddNotUnload(path);
  baseLoader->SetNotUnloadPath(path, true);
  auto found = m_AssetInfoCache.find(path);
  if (found == m_AssetInfoCache.end()) found = m_AssetInfoCache.find(BundleKey(path));
  if (found != m_AssetInfoCache.end()) found->second->m_KeepUnloaded = true;
}

void AssetManager::UnloadUnuseAssetByCount(float cacheTime) {
  // At second 100 with a cacheTime of 30, each entry is judged as of second 70, while a release
  // judges as of now.
  const float before = Now() - cacheTime;
  // Keys are collected first because erasing inside the loop would invalidate its iterator. They
  // are copies, as the originals die with their map nodes.
  std::vector<std::string> unloaded;
  for (const auto& [key, entry] : m_AssetInfoCache) {
    if (UnloadAssetImmediately(key, *entry, before)) unloaded.push_back(key);
  }
  for (const std::string& key : unloaded) Forget(key);
}

void AssetManager::UnloadUnuseAssetByScene(float /*cacheTime*/) {
  ABManager::Instance().ReleaseAB(ResPathUtil::SceneNameToAb(engine::SceneManager::GetActiveScene().name()),
                                  false);
}

int AssetManager::GetRawAssetCacheCount() const {
  int count = 0;
  for (const auto& [key, entry] : m_AssetInfoCache) {
    if (entry->m_RawObject) ++count;
    if (entry->m_RawObjects) count += static_cast<int>(entry->m_RawObjects->size());
  }
  return count;
}

long AssetManager::CurTimeStamp() { return ABManager::CurTimeStamp(); }

void AssetManager::TakeAssetInfoSnapShot() const {
  if (m_AssetInfoCache.empty()) return;
  std::string text;
  for (const auto& [key, entry] : m_AssetInfoCache) {
    text += "asPath : " + key + "\n";
    text += entry->ToString() + "\n";
    text += std::string(kSnapshotRule, '-') + "\n";
  }
  const std::string file =
      fmt::format("{}/AssetSnapshot_{}.txt", DevicePaths::Get().persistentDataPath, CurTimeStamp());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  Logger::LogSys("AssetInfoSnapShot written to " + file);
}

// Drops waiting requests unanswered and unloads entries whatever their count, without asking
// CanUnload. A load that ends afterwards can still fill an entry, but finds no waiters to answer.
void AssetManager::Clear() {
  m_AsyncLoadingCallback.clear();
  m_AsyncLoadingCallbackHelp.clear();
  for (auto& [key, entry] : m_AssetInfoCache) entry->Unload(m_unload);
  m_AssetInfoCache.clear();
  m_AssetInfoPool.ClearPool();
}

void AssetManager::Restart() { Clear(); }

void AssetManager::Destroy() { Clear(); }

}  // namespace ormo::resources
