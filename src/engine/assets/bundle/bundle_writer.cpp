/*
 * Collects assets through Add and serialises them into the layout that ReadBundleIndex accepts.
 * Build sorts pointers to the assets, leaves the stored ones untouched and can be called again
 * after more are added. Index entries and records are both written in that sorted order, which is
 * what makes the computed offsets right.
 */
#include "engine/assets/bundle/bundle_writer.h"

#include <algorithm>
#include <tuple>

#include "engine/assets/bundle/bundle_format.h"
#include "engine/base/error.h"

namespace ormo::engine {

void BundleWriter::Add(AssetKind kind, std::string name, Bytes record,
                       std::vector<AssetReference> references) {
  if (kind == AssetKind::Any) throw Error("bundle {}: asset \"{}\" needs a kind", name_, name);
  // Refusing duplicates here keeps the index readable, as the reader rejects two entries of equal
  // name and kind. It also leaves the sort in Build no ties, so the order of adding cannot show in
  // the result.
  for (const Asset& asset : assets_) {
    if (asset.kind == kind && asset.name == name) {
      throw Error("bundle {} already holds the {} \"{}\"", name_, KindName(kind), name);
    }
  }
  assets_.push_back({kind, std::move(name), std::move(record), std::move(references)});
}

Bytes BundleWriter::Build() const {
  std::vector<const Asset*> sorted;
  for (const Asset& asset : assets_) sorted.push_back(&asset);
  std::sort(sorted.begin(), sorted.end(), [](const Asset* a, const Asset* b) {
    return std::tie(a->name, a->kind) < std::tie(b->name, b->kind);
  });

  // The index holds record offsets, which depend on the index's own size: write it once with zero offsets
  // to learn its size (offsets are fixed-width), then again with the real ones.
  const auto index_with = [&](uint64_t records_start) {
    ByteWriter index;
    index.String(name_);
    index.U32(static_cast<uint32_t>(sorted.size()));
    uint64_t offset = records_start;
    for (const Asset* asset : sorted) {
      index.U16(static_cast<uint16_t>(asset->kind));
      index.String(asset->name);
      index.U64(offset);
      index.U64(asset->record.size());
      index.U32(Crc32(asset->record));
      index.U32(static_cast<uint32_t>(asset->references.size()));
      for (const AssetReference& reference : asset->references) {
        index.String(reference.bundle);
        index.String(reference.name);
        index.U16(static_cast<uint16_t>(reference.kind));
      }
      offset += asset->record.size();
    }
    return index.Take();
  };
  // With an index of 100 bytes, records start at 32 + 100 = 132; records of 10 and 5 bytes then
  // get offsets 132 and 142, and the total is 147.
  const Bytes index = index_with(kHeaderSize + index_with(0).size());
  uint64_t total = kHeaderSize + index.size();
  for (const Asset* asset : sorted) total += asset->record.size();

  ByteWriter out;
  out.Raw(kBundleMagic);
  out.U16(kBundleVersion);
  out.U16(0);
  out.U64(total);
  out.U32(static_cast<uint32_t>(index.size()));
  out.U32(Crc32(index));
  out.U32(0);
  // Must follow exactly these writes: out holds 4 + 2 + 2 + 8 + 4 + 4 + 4 = 28 bytes now, the
  // range the reader checks.
  out.U32(Crc32(out.bytes()));
  out.Raw(index);
  for (const Asset* asset : sorted) out.Raw(asset->record);
  return out.Take();
}

// Offsets in the index count from the bundle, not the file: a record at offset 132 lies at byte
// 136 of the file, after the 4-byte prefix.
Bytes BundleWriter::BuildFile() const {
  Bytes file(kBundleFilePrefix.begin(), kBundleFilePrefix.end());
  const Bytes bundle = Build();
  file.insert(file.end(), bundle.begin(), bundle.end());
  return file;
}

}  // namespace ormo::engine
