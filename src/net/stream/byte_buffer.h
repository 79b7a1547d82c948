// A growable little-endian byte buffer: appends at the end, reads from a position. Every length and count
// takes the wire's size coding (net/stream/size_coding.h).
//
// One thread at a time; the owner provides the exclusion.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/error/net_exception.h"
#include "net/stream/size_coding.h"

namespace ormo::net {

// Reverses the bytes of a number; used on big-endian hosts only, the wire being little-endian.
template <class T>
T ByteSwap(T value) {
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

class CByteBuffer {
 public:
  // Whether the buffer is built (true) or parsed (false); both kinds grow by appending.
  explicit CByteBuffer(bool isWriter = true) : _writer(isWriter) {}
  // A buffer to read, holding a copy of the bytes.
  explicit CByteBuffer(std::span<const uint8_t> data) : _bytes(data.begin(), data.end()), _writer(false) {}

  bool isWriter() const { return _writer; }

  void WriteByte(uint8_t value) { _bytes.push_back(value); }
  void WriteShort(int16_t value) { WriteNumber(value); }
  void WriteUShort(uint16_t value) { WriteNumber(value); }
  void WriteInt(int32_t value) { WriteNumber(value); }
  void WriteLong(int64_t value) { WriteNumber(value); }
  void WriteFloat(float value) { WriteNumber(std::bit_cast<uint32_t>(value)); }
  void WriteDouble(double value) { WriteNumber(std::bit_cast<uint64_t>(value)); }
  // Raises NegativeLengthError for a size below 0.
  void WriteSize(int32_t size);
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const uint8_t> bytes);  // size-coded
  void WriteBytes(std::span<const uint8_t> buffer, int index, int count);
  void WriteRaw(std::span<const uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }

  // Fixed-size reads raise EndOfDataError past the end.
  uint8_t ReadByte() {
    if (_position >= _bytes.size()) throw EndOfDataError();
    return _bytes[_position++];
  }
  int16_t ReadShort() { return ReadNumber<int16_t>(); }
  uint16_t ReadUShort() { return ReadNumber<uint16_t>(); }
  int32_t ReadInt() { return ReadNumber<int32_t>(); }
  int64_t ReadLong() { return ReadNumber<int64_t>(); }
  float ReadFloat() { return std::bit_cast<float>(ReadNumber<uint32_t>()); }
  double ReadDouble() { return std::bit_cast<double>(ReadNumber<uint64_t>()); }
  // May be negative when the wire says so.
  int32_t ReadSize() {
    uint32_t size = 0;
    if (!SizeCoding::Read(_bytes, _position, size)) throw EndOfDataError();
    return int32_t(size);
  }
  // Size-coded text; what is left when the data ends early. A negative size raises NegativeLengthError.
  std::string ReadString();
  std::vector<uint8_t> ReadBytes();
  // Up to count bytes, fewer when the data ends first.
  std::vector<uint8_t> ReadBytes(int count);
  // The next bytes in place, up to count; the view lasts until the buffer changes.
  std::span<const uint8_t> Take(size_t count) {
    const size_t taken = std::min(count, getBytesLeft());
    const std::span<const uint8_t> bytes(_bytes.data() + _position, taken);
    _position += taken;
    return bytes;
  }

  std::vector<uint8_t> ToBytes() const { return _bytes; }
  std::span<const uint8_t> bytes() const { return _bytes; }
  void Flush() {}
  int Length() const { return int(_bytes.size()); }
  size_t getBytesLeft() const { return _bytes.size() - _position; }
  int GetReadPosition() const { return int(_position); }
  // Empties the buffer and keeps its memory.
  void Clear() {
    _bytes.clear();
    _position = 0;
  }
  // Replaces the content with a copy of the bytes, to be read from the start.
  void Assign(std::span<const uint8_t> bytes) {
    _bytes.assign(bytes.begin(), bytes.end());
    _position = 0;
  }

 private:
  template <class T>
  void WriteNumber(T value) {
    if constexpr (std::endian::native == std::endian::big) value = ByteSwap(value);
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    _bytes.insert(_bytes.end(), raw, raw + sizeof(T));
  }

  template <class T>
  T ReadNumber() {
    if (getBytesLeft() < sizeof(T)) {
      _position = _bytes.size();
      throw EndOfDataError();
    }
    T value;
    std::memcpy(&value, _bytes.data() + _position, sizeof(T));
    _position += sizeof(T);
    if constexpr (std::endian::native == std::endian::big) value = ByteSwap(value);
    return value;
  }

  std::vector<uint8_t> _bytes;
  size_t _position = 0;
  bool _writer;
};

}  // namespace ormo::net
