/*
 * Puts a coded size in front of strings and byte runs and copies the payload raw, so values carry
 * no type and must be read in the order they were written.
 */
#include "net/stream/byte_buffer.h"

namespace ormo::net {

void CByteBuffer::WriteSize(int32_t size) {
  if (size < 0) throw NegativeLengthError();
  SizeCoding::Append(_bytes, uint32_t(size));
}

void CByteBuffer::WriteString(std::string_view text) {
  WriteSize(int32_t(text.size()));
  WriteRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void CByteBuffer::WriteBytes(std::span<const uint8_t> bytes) {
  WriteSize(int32_t(bytes.size()));
  WriteRaw(bytes);
}

// A negative count is refused by WriteSize before anything is appended; index and count must lie
// within buffer, which is a precondition of subspan.
void CByteBuffer::WriteBytes(std::span<const uint8_t> buffer, int index, int count) {
  WriteSize(count);
  WriteRaw(buffer.subspan(size_t(index), size_t(count)));
}

std::string CByteBuffer::ReadString() {
  const int32_t size = ReadSize();
  if (size < 0) throw NegativeLengthError();
  const std::span<const uint8_t> bytes = Take(size_t(size));
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<uint8_t> CByteBuffer::ReadBytes() { return ReadBytes(ReadSize()); }

std::vector<uint8_t> CByteBuffer::ReadBytes(int count) {
  if (count < 0) throw NegativeLengthError();
  const std::span<const uint8_t> bytes = Take(size_t(count));
  return {bytes.begin(), bytes.end()};
}

}  // namespace ormo::net
