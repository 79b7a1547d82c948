// The bundle cache: opens a bundle with its dependencies when an asset of it is asked for, counts who holds
// each bundle (references of requests, parents that need it), asks the downloader for a bundle file that is
// missing on the device, and closes bundles when nobody holds them or a sweep finds them idle. It also loads
// the manifest into the index (LoaderHelper).
//
// A missing bundle carries a missing mark while its fetch runs. Every end of the fetch removes the mark
// (success, failure, or the downloader dropping the request), so that the requests waiting on it go on; the
// fetch opens nothing itself: each waiter asks for the bundle again and holds its own reference.
//
// Main thread only; the downloader calls back on the main thread. Its dropped callbacks may be destroyed on
// any thread, which only sets an atomic flag.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/manager.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/routine/routine.h"
#include "resources/cache/ab_info.h"
#include "resources/cache/i_donwload_ab.h"

namespace ormo::resources {

class ABManager : public core::SingletonManager<ABManager> {
 public:
  // What the shader manager does with an opened shader bundle; the rendering layer installs it.
  using ShaderBundleHandler = std::function<engine::Routine(engine::AssetBundle* bundle, bool loadAsset)>;
  static void SetShaderBundleHandler(ShaderBundleHandler handler);

  void Init() override;
  void Restart() override;
  void Destroy() override;

  bool StartLoadManifest(bool check);
  void RegDonwloadAB(IDonwloadAB* downloader) { m_AssetBundleDownloader = downloader; }

  // The bundle name for an asset path, or nothing, with an error record saying why.
  static std::optional<std::string> GetABNameByAssetName(std::string_view assetName);

  // Opens the path's bundle with its dependencies and takes one reference of it; dependencies get a parent
  // entry instead. Null when the path has no bundle or its file is missing, in which case the fetch is
  // asked for unless `fetchMissing` is false.
  std::shared_ptr<ABInfo> LoadAssetBundleAsync(std::string_view assetName, bool fetchMissing = true);
  engine::AssetBundle* LoadAssetBundle(std::string_view assetName);
  // Opens the dependencies of an open or opening bundle that were missing before (after their fetch), and
  // makes the record wait for them. Fetches nothing.
  void ReopenDependencies(ABInfo& record, bool keep);

  std::shared_ptr<ABInfo> StartLoadAB(const std::string& abName, bool hasParent, int parentPath,
                                      bool notUnload, std::vector<std::shared_ptr<ABInfo>>* depInfos,
                                      bool fetchMissing = true);
  std::shared_ptr<ABInfo> AddABInfo(const std::string& path, bool hasParent, int parentPath, bool notUnload,
                                    std::vector<std::shared_ptr<ABInfo>>* depInfos);
  void DownloadMissAB(const std::string& abName);
  bool IsAnyABDownloading(std::string_view abName);

  bool GetABInfo(std::string_view path, std::shared_ptr<ABInfo>& abInfo) const;
  void ReleaseAB(std::string_view assetName, bool unloadAllAssets);
  void UnloadAB(std::string_view path, bool unloadAllAssets);
  void UnloadUnuseABImmediately(ABInfo& info, bool unloadAllAssets);
  void ReleaseRelyAB(const std::string& abName, bool unloadAllAssets);

  void UnloadUnuseABByCount(float time);
  void UnloadNotRefCountAB(float cacheTime);
  void UnloadKeepUnloadedAB(float cacheTime);

  bool CanAssetUnloadByAB(std::string_view assetPath) const;
  bool HasAnyParent(std::string_view path) const;
  void SetNotUnloadPath(std::string_view path, bool state);
  int GetABCacheCount() const;
  int GetMissingBundleCount();
  // Every record in the order it was made.
  const std::vector<std::shared_ptr<ABInfo>>& abInfoCache() const { return m_ABInfoOrder; }

  engine::Routine LoadShader(std::string path, bool loadAsset);
  static long CurTimeStamp();
  void AbInfosSnapshot() const;

 private:
  struct Fetch {
    std::shared_ptr<std::atomic<bool>> ended;
  };

  // Parents the bundle's listed dependencies on it, opening those that are closed; answers their records.
  std::vector<std::shared_ptr<ABInfo>> OpenDependencies(const std::string& abName, bool keep,
                                                        bool fetchMissing);
  ABInfo* Find(std::string_view name) const;
  ABInfo* FindOpen(std::string_view name) const;
  void Close(ABInfo& info, bool unloadAllAssets);
  void ForgetEndedFetches();
  void Clear();

  std::unordered_map<std::string, std::shared_ptr<ABInfo>> m_ABInfoCache;
  std::vector<std::shared_ptr<ABInfo>> m_ABInfoOrder;
  std::unordered_map<std::string, Fetch> m_MissingBundleDic;
  IDonwloadAB* m_AssetBundleDownloader = nullptr;
};

}  // namespace ormo::resources
