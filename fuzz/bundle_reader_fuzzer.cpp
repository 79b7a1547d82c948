// Feeds arbitrary bytes to the bundle reader as a bundle in memory and loads whatever it accepts. The reader
// must refuse or load, and log, but never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/object/object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ormo::engine;
  Log::SetEnabled(false);
  if (AssetBundle* bundle = AssetBundle::LoadFromMemory(Bytes(data, data + size))) {
    bundle->LoadAllAssets(ClassOf<Asset>());
    for (const std::string& name : bundle->GetAllAssetNames()) bundle->LoadAsset(name);
    bundle->Unload(true);
  }
  FreeDestroyedObjects();
  ormo::ResetGlobals();
  return 0;
}
