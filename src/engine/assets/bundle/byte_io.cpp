/*
 * Implements the byte-level encoding under the bundle format. Wider integers pass through the two
 * Unsigned methods, low byte first, and floats travel as their bit patterns. On the reading side
 * everything is taken through Raw, the one place that checks bounds and moves the position.
 */
#include "engine/assets/bundle/byte_io.h"

#include <zlib.h>

#include <bit>

#include "engine/base/error.h"

namespace ormo::engine {

void ByteWriter::F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::String(std::string_view text) {
  U32(static_cast<uint32_t>(text.size()));
  Raw(AsBytes(text));
}

// Lowest byte first whatever the machine's own order: 0x0102 with count 2 is stored as 02 01.
void ByteWriter::Unsigned(uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

float ByteReader::F32() { return std::bit_cast<float>(U32()); }

std::string ByteReader::String() {
  const uint32_t size = U32();
  const ByteSpan text = Raw(size);
  return std::string(AsText(text));
}

// Returns a view into the source bytes, not a copy, so it is valid only as long as they are. A
// refused read leaves the position where it was.
ByteSpan ByteReader::Raw(size_t count) {
  if (count > remaining()) Fail(fmt::format("needs {} bytes at {}, has {}", count, at_, remaining()));
  const ByteSpan part = bytes_.subspan(at_, count);
  at_ += count;
  return part;
}

uint32_t ByteReader::Count(size_t item_size) {
  const uint32_t count = U32();
  // Divides rather than multiplies, so a huge count cannot overflow: with 95 bytes left and items
  // of 30, 3 pass and 4 fail. An item size of 0 skips the check.
  if (item_size > 0 && count > remaining() / item_size) {
    Fail(fmt::format("counts {} items at {}, which {} bytes cannot hold", count, at_ - 4, remaining()));
  }
  return count;
}

void ByteReader::Fail(std::string_view problem) const { throw Error("{} is damaged: {}", what_, problem); }

uint64_t ByteReader::Unsigned(int count) {
  const ByteSpan part = Raw(count);
  uint64_t value = 0;
  // Widened before the shift, because a byte would promote to int, too narrow for shifts up to 56.
  for (int i = 0; i < count; ++i) value |= uint64_t{part[i]} << (8 * i);
  return value;
}

uint32_t Crc32(ByteSpan bytes) {
  uLong crc = crc32(0, nullptr, 0);
  // zlib takes lengths as uInt; feed large spans in pieces.
  constexpr size_t kPiece = 1u << 30;
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    const size_t size = std::min(kPiece, bytes.size() - at);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size));
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace ormo::engine
