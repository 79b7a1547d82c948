// The loader of the shipped client: assets and scenes out of asset bundles. Every bundle decision is the
// bundle cache's (ABManager); this class drives the steps, waits for fetches and opens, loads assets out of
// opened bundles and loads scenes. Its routines run on the loader host and are never cancelled.
//
// A request whose bundle (or one of its dependencies) must first be fetched waits until the fetch ends and
// then asks for the bundle again, holding its own reference; a failed fetch ends the wait and the request
// fails as for a missing bundle. Main thread only.
#pragma once

#include <string>

#include "resources/loaders/i_loader.h"

namespace ormo::resources {

class ABLoader final : public BaseLoader {
 public:
  static constexpr double waitTime = 0.03;  // seconds between two progress reports of a scene load

  ABLoader();

  engine::Object* Load(const std::string& path) override;
  void LoadAsync(const std::string& assetPath, AssetCallback callback) override;
  std::optional<AssetList> Loads(const std::string& path, const engine::ClassInfo& type) override;
  void LoadsAsync(const std::string& assetPath, AssetsCallback callback) override;
  void LoadScene(const std::string& sceneName) override;
  void OnSceneUnloaded(const std::string& sceneName) override;
  void LoadSceneAsync(const std::string& sceneName, FinishCallback finish, LoadProgressCallback progress,
                      LoadSceneMode mode) override;

  engine::Routine LoadShader(const std::string& path, bool loadAsset) override;
  int GetABCacheCount() override;
  int GetMissingBundleCount() override;
  bool StartLoadManifest(bool check) override;
  bool CanUnloadAB(const std::string& path) override;
  void ReleaseAB(const std::string& path, bool unloadAllAssets) override;
  void UnloadAB(const std::string& path, bool unloadAllAssets) override;
  void UnloadUnuseABByCount(int sec) override;
  bool HasAnyParent(const std::string& asName) override;
  bool IsLoadAB() override { return true; }
  void SetNotUnloadPath(const std::string& asName, bool state) override;

  // The scene last loaded additively, whose bundle the next single-mode load releases.
  static const std::string& LastAdditiveSceneName();

 private:
  static engine::Routine StartLoadAsset(std::string assetPath, AssetCallback callback);
  static engine::Routine LoadsAsyncCo(std::string assetPath, AssetsCallback callback);
  static engine::Routine ILoadSceneAsync(std::string sceneName, FinishCallback finish,
                                         LoadProgressCallback progress, LoadSceneMode mode);
  static engine::Routine ILoadScene(std::string sceneName, FinishCallback finish,
                                    LoadProgressCallback progress, LoadSceneMode mode, float percent);
};

}  // namespace ormo::resources
