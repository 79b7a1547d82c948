// The asset cache on the road of every asset request. It keeps one entry per loaded asset path (or per
// whole bundle, keyed by the bundle name), counts the callers' references on it, merges concurrent requests
// for one path into one load, answers the waiting requests in order of arrival, and unloads entries at
// their last release or when a sweep finds them idle. Misses go to the loader of the configured mode; in
// bundle mode each entry holds one reference of its bundle, and unloads only as its bundle's sole holder.
//
// A cached answer is given before the call returns; others come from a later frame. Every answer given from
// an entry has taken one reference of it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/config/config_manager.h"
#include "core/containers/object_pool.h"
#include "core/manager.h"
#include "resources/cache/asset_info.h"
#include "resources/loaders/i_loader.h"

namespace ormo::resources {

class AssetManager : public core::SingletonManager<AssetManager> {
 public:
  static constexpr int kPoolSize = 100;

  using SingletonManager::Init;
  void Init(core::ResEnum resEnum, bool unload);
  void SetIsAsync(bool isAsync) { IsAsync = isAsync; }

  engine::Object* Load(const std::string& assetPath, bool notUnload = false, int type = 0);
  void LoadAsync(const std::string& path, AssetCallback callback, bool notUnload = false, int type = 0);
  // The object named as the path's file out of its whole bundle. A load that fills the entry keeps only
  // objects of `objectType`; an entry filled before answers with whatever it holds under the name.
  engine::Object* Loads(const std::string& path, const engine::ClassInfo& objectType, int type = 0);
  template <class T>
  engine::Object* Loads(const std::string& path, int type = 0) {
    return Loads(path, engine::ClassOf<T>(), type);
  }
  void LoadsAsync(const std::string& path, AssetCallback callback, int type = 0, bool isAsync = true);

  bool GetAssetRef(const std::string& path, std::shared_ptr<AssetRefBase>& arb) const;
  bool IsLoadedAsset(const std::string& path) const;
  void ReleaseAsset(const std::string& assetPath);
  void OnlyReleaseAssetInfoRefCount(const std::string& assetPath);
  void AddNotUnload(const std::string& path);
  void UnloadUnuseAssetByCount(float cacheTime);
  void UnloadUnuseAssetByScene(float cacheTime);
  int GetRawAssetCacheCount() const;

  bool StartLoadManifest(bool check) { return baseLoader->StartLoadManifest(check); }
  void LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                      LoadSceneMode mode) {
    baseLoader->LoadSceneAsync(path, std::move(finish), std::move(progress), mode);
  }
  void UnloadUnuseABByCount(int abUnSec) { baseLoader->UnloadUnuseABByCount(abUnSec); }
  void OnSceneUnloaded(const std::string& sceneName) { baseLoader->OnSceneUnloaded(sceneName); }
  int GetABCacheCount() { return baseLoader->GetABCacheCount(); }
  engine::Routine LoadShader(const std::string& path, bool loadAsset) {
    return baseLoader->LoadShader(path, loadAsset);
  }

  static long CurTimeStamp();
  void TakeAssetInfoSnapShot() const;

  void NewUpdate() override {}
  void Restart() override;
  void Destroy() override;

  BaseLoader& Loader() { return *baseLoader; }
  const std::unordered_map<std::string, std::unique_ptr<AssetInfo>>& AssetInfoCache() const {
    return m_AssetInfoCache;
  }
  core::ResEnum ResEnumType() const { return mResEnum; }
  // Requests waiting for a load of the path.
  size_t WaitingCount(const std::string& path) const;

  bool IsAsync = false;  // bundle files open as requests that finish in later frames

 private:
  // The entry under the key, and whether it holds something.
  bool GetAssetInfo(const std::string& key, AssetInfo*& entry) const;
  AssetInfo& TakeEntry(const std::string& key);
  void FillObjects(AssetInfo& entry, const AssetList& objects);
  void StartCallback(const std::string& assetPath, AssetInfo* entry, const std::string* fileName = nullptr);
  bool RemoveAssetInfo(const std::string& key);
  bool UnloadAssetImmediately(const std::string& key, AssetInfo& entry, float time);
  void Forget(const std::string& key);
  void CompleteLoad(const std::string& path, engine::Object* object);
  void CompleteLoads(const std::string& abName, std::optional<AssetList> objects);
  void Clear();

  std::unique_ptr<BaseLoader> baseLoader = std::make_unique<BaseLoader>();
  std::unordered_map<std::string, std::unique_ptr<AssetInfo>> m_AssetInfoCache;
  std::unordered_map<std::string, std::vector<AssetCallback>> m_AsyncLoadingCallback;
  std::unordered_map<std::string, std::vector<std::string>> m_AsyncLoadingCallbackHelp;
  core::ObjectPool<AssetInfo> m_AssetInfoPool{kPoolSize};
  core::ResEnum mResEnum = core::ResEnum::AB;
  bool m_unload = true;
};

}  // namespace ormo::resources
