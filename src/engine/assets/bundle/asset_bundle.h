// An open bundle: its index is read, its assets are loaded when asked for, singly, by kind or all at once.
//
// Opening reads and checks the header and the index, nothing else; an asset's record is read and checked
// when the asset is first loaded, and loading it again hands out the same asset while it lives. A damaged
// or truncated bundle, or a damaged record, gives null and one log line, never a crash.
//
// An asset's references to other bundles are resolved when it is loaded: to the asset in that bundle when
// the bundle is open, to nothing otherwise. Two open bundles never share a name.
//
// The engine owns bundles like other objects: Unload destroys one. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle/byte_io.h"
#include "engine/routine/routine.h"

namespace ormo::engine {

class AssetBundle;
class BundleFile;
class BundleSource;
struct BundleEntry;

// A bundle being opened. Done when the bundle is open or the open failed.
class BundleRequest final : public Request {
 public:
  bool done() const override;
  float progress() const override;
  // The open bundle, or null when the open failed; finishes the open first when it is still running.
  AssetBundle* bundle();

  static void Describe(auto& type) {
    type.Named("BundleRequest");
    type.Property("isDone", &BundleRequest::done, Says("true once the bundle is open or the open failed"));
    type.Property("progress", &BundleRequest::progress, Says("from 0 to 1"));
    type.Property("assetBundle", &BundleRequest::bundle,
                  Says("the open bundle, or nil when the open failed; finishes the open first when it is "
                       "still running"));
  }

  struct State;
  explicit BundleRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

// Assets being loaded from an open bundle.
class AssetRequest final : public Request {
 public:
  bool done() const override;
  float progress() const override;
  // The first asset loaded, or null; finishes the load first when it is still running.
  Asset* asset();
  std::vector<Asset*> allAssets();

  static void Describe(auto& type) {
    type.Named("AssetRequest");
    type.Property("isDone", &AssetRequest::done, Says("true once the assets are loaded"));
    type.Property("progress", &AssetRequest::progress, Says("from 0 to 1"));
    type.Property("asset", &AssetRequest::asset,
                  Says("the first asset loaded, or nil; finishes the load first when it is still running"));
    type.Property("allAssets", &AssetRequest::allAssets,
                  Says("every asset loaded; finishes the load first when it is still running"));
  }

  struct State;
  explicit AssetRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

class AssetBundle final : public Object {
 public:
  ~AssetBundle() override;

  // Null, and a log line, when the file cannot be read or is no whole bundle. `offset` is where the bundle
  // starts in the file: kBundleFileOffset for bundle files, which carry a prefix.
  static AssetBundle* LoadFromFile(const std::string& path, uint64_t offset = 0);
  static AssetBundle* LoadFromMemory(Bytes bytes, uint64_t offset = 0);
  static std::shared_ptr<BundleRequest> LoadFromFileAsync(const std::string& path, uint64_t offset = 0);
  static std::shared_ptr<BundleRequest> LoadFromMemoryAsync(Bytes bytes, uint64_t offset = 0);

  // The open bundle of that name, or null.
  static AssetBundle* Find(std::string_view name);
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unload_all_loaded_assets);

  // The bundle's own name, as its index holds it: "ui/login.ab".
  bool Contains(std::string_view asset_name) const;
  std::vector<std::string> GetAllAssetNames() const;

  // The asset of that name whose class is `type` (any asset: ClassOf<Asset>()). Null, and a log line when
  // the record is damaged, when there is none.
  Asset* LoadAsset(std::string_view asset_name, const ClassInfo& type);
  Asset* LoadAsset(std::string_view asset_name) { return LoadAsset(asset_name, ClassOf<Asset>()); }
  template <class T>
  T* LoadAsset(std::string_view asset_name) {
    return static_cast<T*>(LoadAsset(asset_name, ClassOf<T>()));
  }
  std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view asset_name, const ClassInfo& type);
  // Every asset whose class is `type`, in index order; damaged records are left out, each with a log line.
  std::vector<Asset*> LoadAllAssets(const ClassInfo& type);
  std::shared_ptr<AssetRequest> LoadAllAssetsAsync(const ClassInfo& type);

  // Closes the bundle. With `unload_all_loaded_assets` the assets loaded from it are unloaded too; without,
  // they live on and the bundle merely stops handing them out.
  void Unload(bool unload_all_loaded_assets);

  static void Describe(auto& type) {
    type.Named("AssetBundle");
    type.Method("Contains", &AssetBundle::Contains,
                Says("name", "true when the bundle holds an asset of that name"));
    type.Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames,
                Says("", "the names of every asset in the bundle"));
    type.Method("Unload", &AssetBundle::Unload,
                Says("unloadAllLoadedAssets",
                     "closes the bundle; with true the assets loaded from it are unloaded too, with false "
                     "they live on and the bundle merely stops handing them out"));
  }

  // For the loaders of this folder.
  struct Access;

 private:
  explicit AssetBundle(std::shared_ptr<const BundleFile> file);

  // The entries that answer to a name and a class, in index order.
  std::vector<size_t> Matching(std::string_view name, const ClassInfo& type) const;
  Asset* Loaded(size_t entry) const;
  // Makes the asset of an entry from its read record; null, and a log line, on failure.
  Asset* Make(size_t entry, std::any prepared);
  Asset* LoadEntry(size_t entry);

  std::shared_ptr<const BundleFile> file_;
  std::vector<Handle<Asset>> loaded_;  // per entry
  std::vector<bool> making_;           // per entry: guards against references that loop
};

}  // namespace ormo::engine
