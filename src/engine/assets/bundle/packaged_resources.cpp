/*
 * Keeps one mounted bundle in a global handle that the static functions share, and forwards
 * lookups to it. With nothing mounted, lookups give empty results instead of failing.
 */
#include "engine/assets/bundle/packaged_resources.h"

#include "engine/assets/bundle/bundle_format.h"
#include "engine/base/global.h"

namespace ormo::engine {
namespace {

Global<Handle<AssetBundle>> mounted_bundle;

}  // namespace

bool PackagedResources::Mount(const std::string& file) {
  // Runs before the new file is tried, so a failed Mount leaves nothing mounted rather than the
  // previous bundle.
  Unmount();
  AssetBundle* bundle = AssetBundle::LoadFromFile(file, kBundleFileOffset);
  *mounted_bundle = bundle;
  return bundle != nullptr;
}

void PackagedResources::Unmount() {
  if (AssetBundle* bundle = mounted_bundle->get()) bundle->Unload(false);
  mounted_bundle->reset();
}

bool PackagedResources::mounted() { return mounted_bundle->get() != nullptr; }

Asset* PackagedResources::Load(std::string_view path, const ClassInfo& type) {
  AssetBundle* bundle = mounted_bundle->get();
  return bundle ? bundle->LoadAsset(path, type) : nullptr;
}

std::shared_ptr<AssetRequest> PackagedResources::LoadAsync(std::string_view path, const ClassInfo& type) {
  if (AssetBundle* bundle = mounted_bundle->get()) return bundle->LoadAssetAsync(path, type);
  // Callers get a finished request here, not null, so they need no separate check for an unmounted
  // state.
  return AssetRequest::Done();
}

std::vector<Asset*> PackagedResources::LoadAll(std::string_view folder, const ClassInfo& type) {
  std::vector<Asset*> assets;
  AssetBundle* bundle = mounted_bundle->get();
  if (!bundle) return assets;
  // The closing slash keeps "UI" from matching "UIExtra/Box". An empty folder stays an empty
  // prefix, which matches each name.
  const std::string prefix =
      folder.empty() || folder.ends_with('/') ? std::string(folder) : std::string(folder) + "/";
  for (const std::string& name : bundle->GetAllAssetNames()) {
    if (!name.starts_with(prefix)) continue;
    // Names whose asset does not load as this type give null and are left out.
    if (Asset* asset = bundle->LoadAsset(name, type)) assets.push_back(asset);
  }
  return assets;
}

}  // namespace ormo::engine
