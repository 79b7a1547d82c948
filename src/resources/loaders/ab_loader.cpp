/*
 * Loads assets and scenes out of asset bundles in chained steps: find the bundle's name, ask the
 * bundle cache for its record, wait until the bundle is open, load from it and call back. Scene
 * loads continue in a second routine that polls the engine's load and reports progress. The bundle
 * reference of a scene goes into a list shared by all loads, and is given back when that scene
 * unloads or a single-mode load replaces it. A scene routine that fails with a reference in hand,
 * before it is listed, gives it back itself.
 */
#include "resources/loaders/ab_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/logger.h"
#include "engine/assets/asset.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/base/global.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_component.h"
#include "resources/cache/loader_helper.h"
#include "resources/paths/res_path_util.h"
#include "resources/registry/file_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;
using engine::Routine;

// A bundle reference that a scene load holds for as long as its scene is loaded. The record tells whether the
// reference is still the one taken: a restart of the bundle cache drops every record, references and all.
struct HeldScene {
  std::string sceneName;
  std::weak_ptr<ABInfo> record;
};

// Kept outside the loader because the static routines, which have no loader object, read and
// change it too.
struct LoaderState {
  std::string lastAdditiveSceneName;
  bool sceneSourceAdded = false;
  // One per scene load: a single load gives all of them back, an unload that scene's.
  std::vector<HeldScene> heldScenes;
};
Global<LoaderState> loader_state;

// Null when the scene maps to no bundle name or the cache fills in no record for it.
std::shared_ptr<ABInfo> SceneRecord(const std::string& sceneName) {
  std::shared_ptr<ABInfo> record;
  const std::optional<std::string> abName =
      ABManager::GetABNameByAssetName(ResPathUtil::SceneNameToAb(sceneName));
  if (abName) ABManager::Instance().GetABInfo(*abName, record);
  return record;
}

// Gives the reference back only while the cache still has the very record it was taken on. After a
// cache restart the same bundle name may have a new record, and releasing by name would then take
// away a reference that belongs to someone else.
void Release(const HeldScene& held) {
  const std::shared_ptr<ABInfo> record = held.record.lock();
  if (record && record == SceneRecord(held.sceneName))
    ABManager::Instance().ReleaseAB(ResPathUtil::SceneNameToAb(held.sceneName), true);
}

// Called once the scene's bundle reference is taken and its load has started.
void HoldSceneBundle(const std::string& sceneName, LoadSceneMode mode) {
  LoaderState& state = *loader_state;
  if (mode == LoadSceneMode::Single) {
    // The new reference is taken already, so a bundle that the new scene shares stays open.
    for (const HeldScene& held : std::exchange(state.heldScenes, {})) Release(held);
  }
  state.heldScenes.push_back({sceneName, SceneRecord(sceneName)});
}

// The instance test comes first, so asking does not touch an asset cache that does not exist;
// without one the answer is false.
bool OpensAsync() { return AssetManager::HasInstance() && AssetManager::Instance().IsAsync; }

// Scenes come out of whichever open bundle holds them.
void AddBundleSceneSource() {
  // The exchange marks the source as added and tells whether it already was, so creating several
  // loaders registers it once. The lambda captures nothing and so does not depend on the loader
  // that added it.
  if (std::exchange(loader_state->sceneSourceAdded, true)) return;
  engine::SceneManager::AddSource([](std::string_view name) -> engine::SceneAsset* {
    for (engine::AssetBundle* bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) {
      if (!bundle->Contains(name)) continue;
      // A bundle may contain the name without yielding a scene for it; the search then goes on to
      // the next bundle.
      if (auto* scene = bundle->LoadAsset<engine::SceneAsset>(name)) return scene;
    }
    return nullptr;
  });
}

// Waits while the bundle of `assetPath`, or one of its direct dependencies, is being fetched. Then the
// request holds a record of its own: the one it already had, with the dependencies fetched meanwhile
// opened, or, when its bundle itself was missing, a new reference of the fetched bundle (none when the
// fetch failed).
Routine AwaitFetches(std::string assetPath, std::string abName,
                     std::shared_ptr<std::shared_ptr<ABInfo>> record) {
  // Remembers whether there was a fetch at all. Without one, the record the caller passed in, null
  // or not, is already the final answer and is left alone.
  bool waited = false;
  while (ABManager::Instance().IsAnyABDownloading(abName)) {
    waited = true;
    co_await engine::NextFrame();
  }
  // The result goes back through the outer shared pointer: the caller keeps a copy of it, and sees
  // the new inner record once this routine has ended.
  if (!*record) {
    if (waited) *record = ABManager::Instance().LoadAssetBundleAsync(assetPath, false);
  } else if (waited) {
    ABManager::Instance().ReopenDependencies(**record, LoaderHelper::IsNotUnloadAsset(assetPath));
  }
}

void Start(Routine routine) { LoaderComponent::Instance()->StartRoutine(std::move(routine)); }

}  // namespace

const std::string& ABLoader::LastAdditiveSceneName() { return loader_state->lastAdditiveSceneName; }

ABLoader::ABLoader() { AddBundleSceneSource(); }

engine::Object* ABLoader::Load(const std::string& path) {
  engine::AssetBundle* bundle = ABManager::Instance().LoadAssetBundle(path);
  if (!bundle) {
    Logger::LogSys("[ABLoader](Load)load asset bundle failed. asset path: " + path);
    return nullptr;
  }
  // The bundle is found by the path as given, but the asset inside it goes by the full path from
  // the file registry.
  const std::string& name = FileManager::Instance().GetAssetFullPath(path);
  engine::Asset* asset = bundle->LoadAsset(name);
  if (!asset) {
    Logger::LogSys(fmt::format("[ABLoader](Load)load asset from bundle failed. asset path: {}, assetName: {}",
                               path, name));
  }
  return asset;
}

void ABLoader::LoadAsync(const std::string& assetPath, AssetCallback callback) {
  Start(StartLoadAsset(assetPath, std::move(callback)));
}

// Takes its arguments by value because the routine outlives the call that started it; references
// to the caller's strings could dangle after the first wait.
Routine ABLoader::StartLoadAsset(std::string assetPath, AssetCallback callback) {
  co_await engine::NextFrame();
  const std::string fullAssetPath = FileManager::Instance().GetAssetFullPath(assetPath);
  const std::optional<std::string> abName = ABManager::GetABNameByAssetName(assetPath);
  if (!abName) {
    if (callback) callback(nullptr);
    co_return;
  }
  auto record =
      std::make_shared<std::shared_ptr<ABInfo>>(ABManager::Instance().LoadAssetBundleAsync(assetPath));
  // A null record is not a failure yet: the bundle may still be downloading, and this wait may
  // fill the record in. Only a record that is null afterwards counts as failed.
  co_await AwaitFetches(assetPath, *abName, record);

  const auto fail = [&] {
    Logger::LogSys(fmt::format(
        "[ABLoader](StartLoadAsset)load asset bundle failed. abName: {}, assetPath: {}", *abName, assetPath));
    if (callback) callback(nullptr);
  };
  if (!*record) {
    fail();
    co_return;
  }
  // The bundle is read from the record only after this wait, since an asynchronous open may still
  // be running when the record is handed out.
  if (OpensAsync()) co_await ABInfo::GetUndoneAbRequest(*record);
  engine::AssetBundle* bundle = (*record)->AssetBundleValue();
  if (!bundle) {
    fail();
    co_return;
  }
  std::shared_ptr<engine::AssetRequest> request =
      bundle->LoadAssetAsync(fullAssetPath, engine::ClassOf<engine::Asset>());
  // If the bundle gives no request there is nothing to wait for, and the callback gets null as for
  // an asset that was not found.
  if (request) co_await engine::Until(request);
  engine::Asset* asset = request ? request->asset() : nullptr;
  if (!asset)
    Logger::LogSys("[ABLoader](StartLoadAsset)load asset failed. full asset path: " + fullAssetPath);
  if (callback) callback(asset);
}

// Nothing is returned only when the bundle is unavailable. A bundle that opened but holds no asset
// of the class gives an empty list.
std::optional<AssetList> ABLoader::Loads(const std::string& path, const engine::ClassInfo& type) {
  engine::AssetBundle* bundle = ABManager::Instance().LoadAssetBundle(path);
  if (!bundle) {
    Logger::LogSys("Load LoadAssetBundle fail:" + path);
    return std::nullopt;
  }
  AssetList objects;
  for (engine::Asset* asset : bundle->LoadAllAssets(type)) objects.push_back(asset);
  return objects;
}

void ABLoader::LoadsAsync(const std::string& assetPath, AssetsCallback callback) {
  Start(LoadsAsyncCo(assetPath, std::move(callback)));
}

Routine ABLoader::LoadsAsyncCo(std::string assetPath, AssetsCallback callback) {
  const auto fail = [&] {
    Logger::LogSys("[ABLoader](LoadsAsyncCo)load asset bundle failed. assetPath: " + assetPath);
    if (callback) callback(std::nullopt);
  };
  const std::shared_ptr<ABInfo> record = ABManager::Instance().LoadAssetBundleAsync(assetPath);
  if (!record) {
    fail();
    co_return;
  }
  if (OpensAsync()) co_await ABInfo::GetUndoneAbRequest(record);
  engine::AssetBundle* bundle = record->AssetBundleValue();
  if (!bundle) {
    fail();
    co_return;
  }
  std::shared_ptr<engine::AssetRequest> request =
      bundle->LoadAllAssetsAsync(engine::ClassOf<engine::Asset>());
  if (request) co_await engine::Until(request);
  // With the bundle open, a missing request is reported as an empty list, not as a failure.
  AssetList objects;
  if (request) {
    for (engine::Asset* asset : request->allAssets()) objects.push_back(asset);
  }
  if (callback) callback(std::move(objects));
}

void ABLoader::LoadScene(const std::string& sceneName) {
  // Tested before the bundle is asked for, so a repeated load of the active scene takes no further
  // reference.
  if (sceneName == engine::SceneManager::GetActiveScene().name()) {
    Logger::LogSys(fmt::format("[ABLoader](LoadScene)scene: {} already loaded", sceneName));
    return;
  }
  if (!ABManager::Instance().LoadAssetBundle(ResPathUtil::SceneNameToAb(sceneName))) {
    Logger::LogSys("[ABLoader](LoadScene)load scene failed, sceneName: " + sceneName);
    return;
  }
  HoldSceneBundle(sceneName, LoadSceneMode::Single);
  engine::SceneManager::LoadScene(sceneName, LoadSceneMode::Single);
}

// Gives back one reference per call. A scene loaded twice has two entries and needs two unloads; a
// scene without an entry, such as one a single-mode load has already given back, is ignored.
void ABLoader::OnSceneUnloaded(const std::string& sceneName) {
  std::vector<HeldScene>& held = loader_state->heldScenes;
  const auto found = std::find_if(held.begin(), held.end(),
                                  [&](const HeldScene& scene) { return scene.sceneName == sceneName; });
  if (found == held.end()) return;
  // Moved out first, because erasing destroys the element that the iterator points to.
  const HeldScene scene = std::move(*found);
  held.erase(found);
  Release(scene);
}

void ABLoader::LoadSceneAsync(const std::string& sceneName, FinishCallback finish,
                              LoadProgressCallback progress, LoadSceneMode mode) {
  if (sceneName == engine::SceneManager::GetActiveScene().name()) {
    Logger::LogSys(fmt::format("[ABLoader](LoadSceneAsync)scene: {} already loaded", sceneName));
    return;
  }
  Start(ILoadSceneAsync(sceneName, std::move(finish), std::move(progress), mode));
}

Routine ABLoader::ILoadSceneAsync(std::string sceneName, FinishCallback finish, LoadProgressCallback progress,
                                  LoadSceneMode mode) {
  const std::string abPath = ResPathUtil::SceneNameToAb(sceneName);
  const std::optional<std::string> abName = ABManager::GetABNameByAssetName(abPath);
  if (!abName) {
    if (finish) finish(false);
    co_return;
  }
  auto record = std::make_shared<std::shared_ptr<ABInfo>>(ABManager::Instance().LoadAssetBundleAsync(abPath));
  if (!*record) {
    Logger::LogSys(
        fmt::format("[ABLoader](ILoadSceneAsync)load scene ab failed. path: {}, try download", abPath));
  }
  // A scene waits for every fetch of its bundle and its dependencies, whether its own bundle opened or not.
  co_await AwaitFetches(abPath, *abName, record);
  const auto fail = [&] {
    Logger::LogSys("[ABLoader](ILoadSceneAsync)load scene ab failed. path: " + abPath);
    if (finish) finish(false);
  };
  if (!*record) {
    fail();
    co_return;
  }
  // Waits for the open whatever OpensAsync says, unlike the asset loads above.
  co_await ABInfo::GetUndoneAbRequest(*record);
  if (!(*record)->AssetBundleValue()) {
    // The scene is not in the held list yet, so no later unload would give this reference back.
    ABManager::Instance().ReleaseAB(abPath, true);
    fail();
    co_return;
  }
  // From here the reference is in the hands of the next routine, which either lists it or releases
  // it.
  Start(ILoadScene(sceneName, std::move(finish), std::move(progress), mode, 0));
}

Routine ABLoader::ILoadScene(std::string sceneName, FinishCallback finish, LoadProgressCallback progress,
                             LoadSceneMode mode, float percent) {
  const std::shared_ptr<engine::SceneLoad> operation = engine::SceneManager::LoadSceneAsync(sceneName, mode);
  if (!operation) {
    Logger::LogSys("[ABLoader](ILoadScene)load scene failed. sceneName: " + sceneName);
    ABManager::Instance().ReleaseAB(ResPathUtil::SceneNameToAb(sceneName), true);
    if (finish) finish(false);
    co_return;
  }
  // Comes after the null test, so a load that never started does not release the bundles of the
  // scenes still shown.
  HoldSceneBundle(sceneName, mode);
  // A single-mode load clears the name.
  loader_state->lastAdditiveSceneName = mode == LoadSceneMode::Additive ? sceneName : std::string();
  for (;;) {
    if (operation->done()) {
      operation->allowSceneActivation = true;
      if (progress) progress(1);
      if (finish) finish(true);
      co_return;
    }
    // Maps the engine's progress onto the part from `percent` to 1: with 0.5 and a progress of 0.4
    // it reports 0.5 + 0.4 * 0.5 = 0.7. ILoadSceneAsync passes 0, which leaves the value as it is.
    if (progress) progress(percent + operation->progress() * (1 - percent));
    co_await engine::Seconds(waitTime);
  }
}

Routine ABLoader::LoadShader(const std::string& path, bool loadAsset) {
  return ABManager::Instance().LoadShader(path, loadAsset);
}

int ABLoader::GetABCacheCount() { return ABManager::Instance().GetABCacheCount(); }
int ABLoader::GetMissingBundleCount() { return ABManager::Instance().GetMissingBundleCount(); }
bool ABLoader::StartLoadManifest(bool check) { return ABManager::Instance().StartLoadManifest(check); }
bool ABLoader::CanUnloadAB(const std::string& path) { return ABManager::Instance().CanAssetUnloadByAB(path); }
void ABLoader::ReleaseAB(const std::string& path, bool unloadAllAssets) {
  ABManager::Instance().ReleaseAB(path, unloadAllAssets);
}
void ABLoader::UnloadAB(const std::string& path, bool unloadAllAssets) {
  ABManager::Instance().UnloadAB(path, unloadAllAssets);
}
void ABLoader::UnloadUnuseABByCount(int sec) {
  ABManager::Instance().UnloadUnuseABByCount(static_cast<float>(sec));
}

// An asset that maps to no bundle has no parent, and the cache is not asked.
bool ABLoader::HasAnyParent(const std::string& asName) {
  const std::optional<std::string> abName = LoaderHelper::GetAssetABName(asName);
  return abName && ABManager::Instance().HasAnyParent(*abName);
}

// Does nothing for an asset that maps to no bundle.
void ABLoader::SetNotUnloadPath(const std::string& asName, bool state) {
  if (const std::optional<std::string> abName = LoaderHelper::GetAssetABName(asName)) {
    ABManager::Instance().SetNotUnloadPath(*abName, state);
  }
}

}  // namespace ormo::resources
