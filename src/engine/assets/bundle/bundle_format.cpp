/*
 * Parses the front of a bundle in two stages, header then index, into entries whose ranges are
 * checked against the bundle's size. A caller holding just the header asks BundleHeadSize how much
 * to fetch, then passes that many bytes to ReadBundleIndex, which checks the header again. Each
 * checksum is compared before the numbers it covers are used, and a failed check throws through
 * ByteReader::Fail. Record bytes are not read here; their CRC-32 is merely carried along in the
 * entry.
 */
#include "engine/assets/bundle/bundle_format.h"

#include <algorithm>
#include <tuple>

#include "engine/base/error.h"

namespace ormo::engine {
namespace {

constexpr size_t kHeaderCrcAt = 28;
// The smallest an index entry or a reference can be: an empty name and the fixed fields.
constexpr size_t kMinEntrySize = 2 + 4 + 8 + 8 + 4 + 4;
constexpr size_t kMinReferenceSize = 4 + 4 + 2;

struct Header {
  uint64_t total_size;
  uint32_t index_size;
  uint32_t index_crc;
};

Header ReadHeader(ByteSpan bytes, uint64_t available, std::string_view what) {
  // Clamped because first() must not ask for more than the span holds; the reader has to exist
  // already to report a short header.
  ByteReader header(bytes.first(std::min(bytes.size(), kHeaderSize)), what);
  if (bytes.size() < kHeaderSize)
    header.Fail(fmt::format("its header is cut short at {} bytes", bytes.size()));
  if (!std::equal(kBundleMagic.begin(), kBundleMagic.end(), bytes.begin())) {
    header.Fail("it does not start as a bundle");
  }
  // Tested before the version, so a flipped bit in the version field is reported as damage and not
  // as an unsupported format.
  if (Crc32(bytes.first(kHeaderCrcAt)) != ByteReader(bytes.subspan(kHeaderCrcAt, 4), what).U32()) {
    header.Fail("its header fails its checksum");
  }
  header.Raw(kBundleMagic.size());
  const uint16_t version = header.U16();
  if (version != kBundleVersion) {
    header.Fail(fmt::format("it has format version {}, this build reads {}", version, kBundleVersion));
  }
  header.U16();
  Header result;
  result.total_size = header.U64();
  result.index_size = header.U32();
  result.index_crc = header.U32();
  if (result.total_size > available) {
    header.Fail(fmt::format("it is truncated: {} of {} bytes are there", available, result.total_size));
  }
  if (result.index_size > result.total_size - kHeaderSize) header.Fail("its index is larger than the bundle");
  return result;
}

AssetReference ReadReference(ByteReader& index) {
  AssetReference reference;
  reference.bundle = index.String();
  reference.name = index.String();
  reference.kind = static_cast<AssetKind>(index.U16());
  return reference;
}

}  // namespace

size_t BundleHeadSize(ByteSpan header, uint64_t available, std::string_view what) {
  return kHeaderSize + ReadHeader(header, available, what).index_size;
}

BundleIndex ReadBundleIndex(ByteSpan head, uint64_t available, std::string_view what) {
  const Header header = ReadHeader(head, available, what);
  // ReadHeader has proved that head holds the full header, so the subtraction cannot wrap. The
  // clamp keeps a short head in range until the next check refuses it, which must come before the
  // checksum takes index_size bytes unclamped.
  ByteReader index(head.subspan(kHeaderSize, std::min<size_t>(header.index_size, head.size() - kHeaderSize)),
                   what);
  if (index.remaining() < header.index_size) index.Fail("its index is cut short");
  if (Crc32(head.subspan(kHeaderSize, header.index_size)) != header.index_crc) {
    index.Fail("its index fails its checksum");
  }

  BundleIndex result;
  result.total_size = header.total_size;
  result.name = index.String();
  const uint32_t count = index.Count(kMinEntrySize);
  result.entries.reserve(count);
  const uint64_t records_start = kHeaderSize + header.index_size;
  for (uint32_t i = 0; i < count; ++i) {
    BundleEntry& entry = result.entries.emplace_back();
    entry.kind = static_cast<AssetKind>(index.U16());
    entry.name = index.String();
    entry.offset = index.U64();
    entry.size = index.U64();
    entry.crc = index.U32();
    const uint32_t references = index.Count(kMinReferenceSize);
    entry.references.reserve(references);
    for (uint32_t r = 0; r < references; ++r) entry.references.push_back(ReadReference(index));
    // Compares by subtraction, since offset + size could overflow; the offset tests come first so
    // that the subtraction cannot wrap. With a total of 200, offset 150 and size 60 fail because
    // 60 > 50. An empty record may sit exactly at the end.
    if (entry.offset < records_start || entry.offset > header.total_size ||
        entry.size > header.total_size - entry.offset) {
      index.Fail(fmt::format("the record of \"{}\" lies outside the bundle", entry.name));
    }
  }
  if (!index.done()) index.Fail("its index has bytes after its last entry");
  const auto order = [](const BundleEntry& a, const BundleEntry& b) {
    return std::tie(a.name, a.kind) < std::tie(b.name, b.kind);
  };
  // is_sorted accepts equal neighbours, so adjacent_find is needed to refuse duplicates. One name
  // may still appear under several kinds. The order must stay the one BundleWriter::Build sorts
  // by.
  if (!std::is_sorted(result.entries.begin(), result.entries.end(), order) ||
      std::adjacent_find(result.entries.begin(), result.entries.end(), [](const auto& a, const auto& b) {
        return a.name == b.name && a.kind == b.kind;
      }) != result.entries.end()) {
    index.Fail("its index is out of order");
  }
  return result;
}

}  // namespace ormo::engine
