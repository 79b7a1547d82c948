// The layout of a bundle, shared by the writer and the reader.
//
// A bundle file is a 4-byte prefix and then the bundle; openers start reading at kBundleFileOffset and never
// look at the prefix. The bundle itself, all numbers little-endian:
//
//   header, kHeaderSize bytes:
//     0  magic "ORMB"
//     4  u16 format version (kBundleVersion)
//     6  u16 flags, 0
//     8  u64 size of the whole bundle, header included: a shorter source is truncated
//    16  u32 size of the index, which follows the header
//    20  u32 CRC-32 of the index
//    24  u32 reserved, 0
//    28  u32 CRC-32 of bytes 0 to 27
//   index:
//     string bundle name, u32 entry count, then per entry, sorted by name and then kind:
//       u16 kind, string name, u64 offset from the bundle's start, u64 size, u32 CRC-32 of the record,
//       u32 reference count, then per reference: string bundle ("" for this one), string name, u16 kind
//   records, back to back, each checked against its CRC-32 when it is loaded.
//
// A string is a u32 byte count and UTF-8 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle/byte_io.h"

namespace ormo::engine {

inline constexpr std::array<uint8_t, 4> kBundleFilePrefix = {'O', 'R', 'M', 0x01};
inline constexpr uint64_t kBundleFileOffset = kBundleFilePrefix.size();
inline constexpr std::array<uint8_t, 4> kBundleMagic = {'O', 'R', 'M', 'B'};
inline constexpr uint16_t kBundleVersion = 1;
inline constexpr size_t kHeaderSize = 32;

// One asset as the index describes it.
struct BundleEntry {
  AssetKind kind = AssetKind::Any;
  std::string name;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t crc = 0;
  std::vector<AssetReference> references;
};

struct BundleIndex {
  std::string name;
  std::vector<BundleEntry> entries;  // sorted by name, then kind
  uint64_t total_size = 0;
};

// Reads and checks the header and index from the first bytes of a bundle; `head` may be longer than
// both. Throws ormo::Error, naming `what`, when they are damaged or the bundle is not of this format.
// `available` is how many bytes the source holds from the bundle's start.
BundleIndex ReadBundleIndex(ByteSpan head, uint64_t available, std::string_view what);
// How many bytes ReadBundleIndex needs, read from the header; throws as above.
size_t BundleHeadSize(ByteSpan header, uint64_t available, std::string_view what);

}  // namespace ormo::engine
