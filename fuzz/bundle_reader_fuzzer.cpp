// The bundle reader against arbitrary bytes. An input that begins as a bundle file does (the seeds are packed
// bundles) is opened as one; otherwise a first byte that is even makes the rest the bundle itself, and an odd
// one makes it a description of records, which are written into a bundle whose checksums hold, so that the
// fuzzer reaches every kind's record reader and not only the header and index checks. The reader must refuse
// or load, and log, but never crash, hang or read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/bundle/bundle_format.h"
#include "engine/assets/bundle/bundle_writer.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/object/object.h"

namespace {

using namespace ormo::engine;

constexpr int kLastKind = static_cast<int>(AssetKind::Timeline);

// Records of [kind byte][name length byte][name][u16 size][record], each referring to the one before it.
Bytes BundleOf(const uint8_t* data, size_t size) {
  BundleWriter writer("fuzz.ab");
  std::string previous;
  AssetKind previous_kind = AssetKind::Text;
  size_t at = 0;
  const auto take = [&](size_t count) {
    const size_t got = std::min(count, size - at);
    const uint8_t* begin = data + at;
    at += got;
    return std::pair{begin, got};
  };
  while (at + 4 <= size) {
    const auto kind = static_cast<AssetKind>(1 + data[at] % kLastKind);
    const size_t name_size = data[at + 1];
    at += 2;
    const auto [name_data, name_got] = take(name_size);
    const std::string name(reinterpret_cast<const char*>(name_data), name_got);
    if (at + 2 > size) break;
    const size_t record_size = data[at] | (size_t{data[at + 1]} << 8);
    at += 2;
    const auto [record_data, record_got] = take(record_size);
    std::vector<AssetReference> references;
    if (!previous.empty()) references.push_back({"", previous, previous_kind});
    try {
      writer.Add(kind, name, Bytes(record_data, record_data + record_got), std::move(references));
    } catch (const ormo::Error&) {
      continue;  // the same name and kind twice
    }
    previous = name;
    previous_kind = kind;
  }
  return writer.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetEnabled(false);
  if (size == 0) return 0;
  const bool file = size >= kBundleFilePrefix.size() &&
                    std::equal(kBundleFilePrefix.begin(), kBundleFilePrefix.end(), data);
  Bytes bytes = file               ? Bytes(data, data + size)
                : data[0] % 2 == 0 ? Bytes(data + 1, data + size)
                                   : BundleOf(data + 1, size - 1);
  if (AssetBundle* bundle = AssetBundle::LoadFromMemory(std::move(bytes), file ? kBundleFileOffset : 0)) {
    bundle->LoadAllAssets(ClassOf<Asset>());
    for (const std::string& name : bundle->GetAllAssetNames()) bundle->LoadAsset(name);
    bundle->Unload(true);
  }
  FreeDestroyedObjects();
  ormo::ResetGlobals();
  return 0;
}
