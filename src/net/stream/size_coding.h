// The wire's little-endian words and its size coding, written once for the byte buffer, the batching layer
// and the frame layer. A size of 0 to 254 is one byte; a larger one is the byte 0xFF and the size as an
// int32. A frame's length word is a plain uint32.
//
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ormo::net {

struct SizeCoding {
  // The first byte of a size that follows as an int32.
  static constexpr uint8_t kLongMark = 0xFF;
  static constexpr size_t kLongBytes = 5;

  static void AppendUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
  }
  static uint32_t ReadUint32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  }

  // How many bytes the coding of `size` takes.
  static constexpr size_t Length(size_t size) { return size < kLongMark ? 1 : kLongBytes; }
  // The coding of a size below 2^32.
  static void Append(std::vector<uint8_t>& out, uint32_t size) {
    if (size < kLongMark) {
      out.push_back(uint8_t(size));
      return;
    }
    out.push_back(kLongMark);
    AppendUint32(out, size);
  }
  // Reads the size at `position` and moves past it; false, with `position` at the end, when the bytes end
  // first. A long size comes back as the uint32 the wire holds.
  static bool Read(std::span<const uint8_t> bytes, size_t& position, uint32_t& size) {
    if (position >= bytes.size()) return false;
    const uint8_t first = bytes[position++];
    if (first != kLongMark) {
      size = first;
      return true;
    }
    if (bytes.size() - position < 4) {
      position = bytes.size();
      return false;
    }
    size = ReadUint32(bytes.data() + position);
    position += 4;
    return true;
  }
};

}  // namespace ormo::net
