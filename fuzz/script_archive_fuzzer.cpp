// The script archive against arbitrary bytes: unwrapped with the package's key as the script manager reads
// it, opened as a bundle, and every script in it read as text. The seeds are packed archives. The reader
// must refuse or load, and log, but never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ormo::engine;
  using ormo::resources::QvEncryptDecryptTool;
  Log::SetEnabled(false);
  Bytes bytes = QvEncryptDecryptTool::Decrypt(Bytes(data, data + size), QvEncryptDecryptTool::Key);
  if (AssetBundle* bundle = AssetBundle::LoadFromMemory(std::move(bytes))) {
    size_t total = 0;
    for (Asset* asset : bundle->LoadAllAssets(ClassOf<TextAsset>()))
      if (auto* script = dynamic_cast<TextAsset*>(asset)) total += script->text().size();
    volatile size_t sink = total;
    (void)sink;
    bundle->Unload(true);
  }
  FreeDestroyedObjects();
  ormo::ResetGlobals();
  return 0;
}
