#include "engine/assets/asset.h"

#include <vector>

#include "engine/base/global.h"
#include "engine/base/log.h"

namespace ormo::engine {
namespace {

// Every live asset, for UnloadUnused. A slot is null once its asset is gone.
struct Assets {
  // A reset frees every asset still there, and what freeing them destroys (a template's tree).
  ~Assets() {
    FreeDestroyedObjects();
    std::vector<Asset*> left;
    left.swap(all);
    for (Asset* asset : left)
      if (asset && !asset->destroyed()) delete asset;
    FreeDestroyedObjects();
  }
  std::vector<Asset*> all;
  std::vector<int> free;
};
Global<Assets> assets;

}  // namespace

Asset::Asset() {
  Assets& a = *assets;
  if (a.free.empty()) {
    slot_ = static_cast<int>(a.all.size());
    a.all.push_back(this);
  } else {
    slot_ = a.free.back();
    a.free.pop_back();
    a.all[slot_] = this;
  }
}

Asset::~Asset() {
  Assets& a = *assets;
  if (slot_ >= 0 && slot_ < static_cast<int>(a.all.size()) && a.all[slot_] == this) {
    a.all[slot_] = nullptr;
    a.free.push_back(slot_);
  }
}

void Asset::Unload(Asset* asset) {
  if (!asset || asset->destroyed()) return;
  asset->DropReferences();
  asset->MarkDestroyed();
}

int Asset::UnloadUnused() {
  int count = 0;
  // Unloading one asset (a material) may free the last reference of another (its texture): go round again.
  for (bool again = true; again;) {
    again = false;
    for (Asset* asset : std::vector<Asset*>(assets->all)) {
      if (!asset || asset->destroyed() || asset->kept_ || asset->references_ > 0) continue;
      asset->DropReferences();
      asset->MarkDestroyed();
      ++count;
      again = true;
    }
  }
  return count;
}

size_t Asset::LiveCount() {
  size_t count = 0;
  for (Asset* asset : assets->all) count += asset && !asset->destroyed();
  return count;
}

}  // namespace ormo::engine
