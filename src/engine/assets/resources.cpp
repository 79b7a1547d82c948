/*
 * Keeps one bundle file open behind lookups by path. Load, LoadAsync and the scene source all go
 * through Open, which opens the file at first need and returns the same bundle afterwards. They
 * share one Folder, so lookups find nothing until SetFile has named a file.
 */
#include "engine/assets/resources.h"

#include "engine/assets/bundle/bundle_format.h"
#include "engine/base/global.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace ormo::engine {
namespace {

struct Folder {
  std::string file;
  Handle<AssetBundle> bundle;
  bool failed = false;  // logged once; a new file tries again
  bool scenes = false;
};
Global<Folder> folder;

}  // namespace

void Resources::SetFile(std::string file) {
  Folder& at = *folder;
  if (file == at.file) return;
  if (AssetBundle* open = at.bundle.get()) open->Unload(false);
  at.bundle.reset();
  at.failed = false;
  at.file = std::move(file);
  // One registration is enough: the source calls Open at each lookup and so follows later changes
  // of file.
  if (!std::exchange(at.scenes, true)) {
    SceneManager::AddSource([](std::string_view name) -> SceneAsset* {
      AssetBundle* bundle = Open();
      return bundle ? bundle->LoadAsset<SceneAsset>(name) : nullptr;
    });
  }
}

const std::string& Resources::file() { return folder->file; }

AssetBundle* Resources::Open() {
  Folder& at = *folder;
  if (AssetBundle* open = at.bundle.get()) return open;
  if (at.failed || at.file.empty()) return nullptr;
  at.bundle = AssetBundle::LoadFromFile(at.file, kBundleFileOffset);
  // Remembering the failure keeps every later lookup from trying the same file again.
  at.failed = !at.bundle;
  return at.bundle.get();
}

Asset* Resources::Load(std::string_view path, const ClassInfo& type) {
  AssetBundle* bundle = Open();
  return bundle ? bundle->LoadAsset(path, type) : nullptr;
}

std::shared_ptr<AssetRequest> Resources::LoadAsync(std::string_view path, const ClassInfo& type) {
  AssetBundle* bundle = Open();
  return bundle ? bundle->LoadAssetAsync(path, type) : nullptr;
}

}  // namespace ormo::engine
