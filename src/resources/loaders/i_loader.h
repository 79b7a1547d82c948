// The loader strategy the asset cache sends every miss to, one per resource mode: asset bundles, the
// packaged resource folders, or the development mode. ILoader holds the asset and scene operations;
// BaseLoader adds the bundle-side operations, each with the neutral behaviour that the modes without
// bundles keep.
//
// Callbacks are called on the main thread, exactly once per call, with null on failure. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/object/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"

namespace ormo::resources {

using AssetList = std::vector<engine::Object*>;
using AssetCallback = engine::Callback<void(engine::Object*)>;
// Nothing on failure.
using AssetsCallback = engine::Callback<void(std::optional<AssetList>)>;
using FinishCallback = engine::Callback<void(bool)>;
using LoadProgressCallback = engine::Callback<void(float)>;
using engine::LoadSceneMode;

class ILoader {
 public:
  virtual ~ILoader() = default;
  virtual void Init() = 0;
  virtual engine::Object* Load(const std::string& path) = 0;
  virtual void LoadAsync(const std::string& path, AssetCallback callback) = 0;
  // The assets of the path's bundle whose class is `type`.
  virtual std::optional<AssetList> Loads(const std::string& path, const engine::ClassInfo& type) = 0;
  virtual void LoadsAsync(const std::string& path, AssetsCallback callback) = 0;
  virtual void LoadScene(const std::string& path) = 0;
  virtual void LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                              LoadSceneMode mode) = 0;
};

class BaseLoader : public ILoader {
 public:
  void Init() override {}
  engine::Object* Load(const std::string&) override { return nullptr; }
  void LoadAsync(const std::string&, AssetCallback callback) override {
    if (callback) callback(nullptr);
  }
  std::optional<AssetList> Loads(const std::string&, const engine::ClassInfo&) override {
    return std::nullopt;
  }
  void LoadsAsync(const std::string&, AssetsCallback callback) override {
    if (callback) callback(std::nullopt);
  }
  void LoadScene(const std::string&) override {}
  void LoadSceneAsync(const std::string&, FinishCallback finish, LoadProgressCallback,
                      LoadSceneMode) override {
    if (finish) finish(false);
  }
  virtual engine::Routine LoadShader(const std::string& path, bool loadAsset);
  virtual int GetABCacheCount() { return 0; }
  virtual int GetMissingBundleCount() { return 0; }
  virtual bool StartLoadManifest(bool /*check*/) { return true; }
  virtual bool CanUnloadAB(const std::string&) { return true; }
  virtual void ReleaseAB(const std::string&, bool /*unloadAllAssets*/) {}
  virtual void UnloadAB(const std::string&, bool /*unloadAllAssets*/) {}
  virtual void UnloadUnuseABByCount(int /*sec*/) {}
  virtual bool HasAnyParent(const std::string&) { return false; }
  virtual bool IsLoadAB() { return false; }
  virtual void SetNotUnloadPath(const std::string&, bool /*state*/) {}
  // A scene that a load of this loader brought has been unloaded: what the load held for it goes.
  virtual void OnSceneUnloaded(const std::string& /*sceneName*/) {}
};

// The part of a path up to its last ".", or all of it.
std::string WithoutExtension(const std::string& path);

}  // namespace ormo::resources
