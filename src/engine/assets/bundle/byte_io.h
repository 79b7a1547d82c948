// Little-endian writing and bounds-checked reading of the binary records that bundles hold.
//
// A ByteReader never reads past its span: a short read throws ormo::Error, which the bundle code turns into
// a null result and a log line. Plain values, usable from any thread; each instance belongs to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::engine {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) { Unsigned(value, 2); }
  void U32(uint32_t value) { Unsigned(value, 4); }
  void U64(uint64_t value) { Unsigned(value, 8); }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value);
  // A u32 byte count, then the bytes.
  void String(std::string_view text);
  void Raw(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  void Unsigned(uint64_t value, int count);

  Bytes bytes_;
};

class ByteReader {
 public:
  // `what` names the data in error texts ("index of ui/login.ab").
  ByteReader(ByteSpan bytes, std::string_view what) : bytes_(bytes), what_(what) {}

  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32();
  std::string String();
  ByteSpan Raw(size_t count);
  // A count of items that each take at least `item_size` bytes, refused when the rest cannot hold them, so
  // that a damaged count never makes a reader reserve gigabytes.
  uint32_t Count(size_t item_size);

  ByteSpan Rest() { return Raw(remaining()); }
  size_t remaining() const { return bytes_.size() - at_; }
  size_t position() const { return at_; }
  bool done() const { return at_ == bytes_.size(); }

  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  uint64_t Unsigned(int count);

  ByteSpan bytes_;
  size_t at_ = 0;
  std::string what_;
};

// The CRC-32 of zlib and PNG.
uint32_t Crc32(ByteSpan bytes);

}  // namespace ormo::engine
