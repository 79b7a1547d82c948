/*
 * Opens a bundle by reading its head, then looks up entries by name and reads single records
 * through the same source, checking each against its checksum.
 */
#include "engine/assets/bundle/bundle_file.h"

#include <algorithm>

#include "engine/base/error.h"

namespace ormo::engine {

BundleFile::BundleFile(std::unique_ptr<BundleSource> source) : source_(std::move(source)) {
  const std::string what = source_->description();
  const uint64_t available = source_->size();
  // A source shorter than kHeaderSize gives a short header here rather than a read past its end.
  const Bytes header = source_->Read(0, std::min<uint64_t>(kHeaderSize, available));
  const size_t head_size = BundleHeadSize(header, available, what);
  index_ = ReadBundleIndex(source_->Read(0, head_size), available, what);
}

std::span<const BundleEntry> BundleFile::Named(std::string_view name) const {
  // Needs the entries sorted by name, since it searches by halves. equal_range compares in both
  // directions, hence the two branches.
  const auto [first, last] =
      std::equal_range(index_.entries.begin(), index_.entries.end(), name, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, BundleEntry>) {
          return std::string_view(a.name) < b;
        } else {
          return a < std::string_view(b.name);
        }
      });
  return {first, last};
}

const BundleEntry* BundleFile::Find(std::string_view name, AssetKind kind) const {
  for (const BundleEntry& entry : Named(name)) {
    if (kind == AssetKind::Any || entry.kind == kind) return &entry;
  }
  return nullptr;
}

Bytes BundleFile::Read(const BundleEntry& entry) const {
  Bytes record = source_->Read(entry.offset, entry.size);
  // The checksum covers the record as stored, before a codec reads it.
  if (Crc32(record) != entry.crc) {
    throw Error("{}: the {} \"{}\" is damaged: it fails its checksum", source_->description(),
                KindName(entry.kind), entry.name);
  }
  return record;
}

}  // namespace ormo::engine
