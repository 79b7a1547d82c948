/*
 * Splits written values into flag bits and data bytes and joins them again on reading. Scalars and
 * sizes pass through markBitFlag and readBitFlag, which share the flag state, so values must be
 * read with the order, types and bit mark setting they were written with. A writer fills the
 * stream and hands it to CSerializeHelper::appendTo; a reader calls InitWithData, then
 * prepareToRead, then switches the bit mark on where the writer had it on.
 */
#include "net/stream/serialize_stream.h"

#include <fmt/format.h>

#include <limits>

namespace ormo::net {
namespace {

// Sets the bit mark aside for one piece of work: sizes and string bytes carry no flag bits of their own.
class BitMarkAside {
 public:
  // The initialisers run before the body, so _saved holds the caller's setting, and the destructor
  // puts it back even when an exception leaves the scope.
  explicit BitMarkAside(bool& useBitMark) : _useBitMark(useBitMark), _saved(useBitMark) {
    useBitMark = false;
  }
  ~BitMarkAside() { _useBitMark = _saved; }
  BitMarkAside(const BitMarkAside&) = delete;
  BitMarkAside& operator=(const BitMarkAside&) = delete;

 private:
  bool& _useBitMark;
  bool _saved;
};

}  // namespace

void CSerializeStream::clear() {
  _byteBuffer.Clear();
  _flagBytes.clear();
  _flagedBit = FLAG_BIT_INIT;
  _flagByte = 0;
  _isFlagMarked = false;
  _flagByteReadPos = 0;
  _useBitMark = false;
}

void CSerializeStream::InitWithData(std::span<const uint8_t> data) {
  clear();
  _byteBuffer.Assign(data);
}

// A partial byte of zeros can be dropped because readBitFlag answers false past the last flag
// byte, which is what those bits say. Nothing more may be written until clear(): the next flag
// would open a new byte while the reader still expects it in the old one.
void CSerializeStream::prepareAppendTo() {
  if (_isFlagMarked && _flagByte != 0) {
    _flagBytes.push_back(_flagByte);
    _flagByte = 0;
    _isFlagMarked = false;
  }
  _flagedBit = FLAG_BIT_INIT;
}

// Appends to _flagBytes and then starts at byte 0, so it needs them empty, as InitWithData leaves
// them. A count of 0 leaves no flags, and each value is then read from the data.
void CSerializeStream::prepareToRead() {
  const int32_t count = readSize();
  if (count > 0) {
    const std::span<const uint8_t> flags = _byteBuffer.Take(size_t(count));
    _flagBytes.insert(_flagBytes.end(), flags.begin(), flags.end());
    if (!_flagBytes.empty()) _flagByte = _flagBytes[0];
  }
  _flagByteReadPos = 0;
  _flagedBit = FLAG_BIT_INIT;
}

// Flags fill a byte from the top bit down. With the bit mark on, the ints 5, 0, 7 mark 0, 1, 0,
// which makes 0x40, and leave 8 data bytes.
bool CSerializeStream::markBitFlag(bool isDefault) {
  if (!_useBitMark) return true;
  if (isDefault) {
    _flagByte |= _flagedBit;
    _isFlagMarked = true;
  }
  _flagedBit >>= 1;
  if (_flagedBit == 0) {
    _flagBytes.push_back(_flagByte);  // a full flag byte goes out even when it is zero
    _flagedBit = FLAG_BIT_INIT;
    _flagByte = 0;
  }
  return !isDefault;
}

bool CSerializeStream::readBitFlag() {
  if (!_useBitMark || _flagByteReadPos >= _flagBytes.size()) return false;
  const bool bit = (_flagByte & _flagedBit) != 0;
  _flagedBit >>= 1;
  if (_flagedBit == 0) {
    ++_flagByteReadPos;
    _flagedBit = FLAG_BIT_INIT;
    if (_flagByteReadPos < _flagBytes.size()) _flagByte = _flagBytes[_flagByteReadPos];
  }
  return bit;
}

template <class T, class Write>
void CSerializeStream::writeScalar(T value, bool isZero, Write write) {
  if (markBitFlag(isZero)) write(_byteBuffer, value);
}

template <class T, class Read>
T CSerializeStream::readScalar(Read read) {
  if (readBitFlag()) return T{};
  return read(_byteBuffer);
}

void CSerializeStream::writeByte(uint8_t value) {
  writeScalar(value, value == 0, [](CByteBuffer& b, uint8_t v) { b.WriteByte(v); });
}
void CSerializeStream::writeShort(int16_t value) {
  writeScalar(value, value == 0, [](CByteBuffer& b, int16_t v) { b.WriteShort(v); });
}
void CSerializeStream::writeInt(int32_t value) {
  writeScalar(value, value == 0, [](CByteBuffer& b, int32_t v) { b.WriteInt(v); });
}
void CSerializeStream::writeLong(int64_t value) {
  writeScalar(value, value == 0, [](CByteBuffer& b, int64_t v) { b.WriteLong(v); });
}
// Negative zero compares equal to zero, so under the bit mark it comes back as positive zero; NaN
// compares unequal and is written with its bits.
void CSerializeStream::writeFloat(float value) {
  writeScalar(value, value == 0.0f, [](CByteBuffer& b, float v) { b.WriteFloat(v); });
}
void CSerializeStream::writeDouble(double value) {
  writeScalar(value, value == 0.0, [](CByteBuffer& b, double v) { b.WriteDouble(v); });
}

uint8_t CSerializeStream::readByte() {
  return readScalar<uint8_t>([](CByteBuffer& b) { return b.ReadByte(); });
}
int16_t CSerializeStream::readShort() {
  return readScalar<int16_t>([](CByteBuffer& b) { return b.ReadShort(); });
}
int32_t CSerializeStream::readInt() {
  return readScalar<int32_t>([](CByteBuffer& b) { return b.ReadInt(); });
}
int64_t CSerializeStream::readLong() {
  return readScalar<int64_t>([](CByteBuffer& b) { return b.ReadLong(); });
}
float CSerializeStream::readFloat() {
  return readScalar<float>([](CByteBuffer& b) { return b.ReadFloat(); });
}
double CSerializeStream::readDouble() {
  return readScalar<double>([](CByteBuffer& b) { return b.ReadDouble(); });
}

// A nonzero size spends a 0 flag and then its coding: 5 is one byte, 300 is FF 2C 01 00 00. A zero
// is a lone 1 flag under the bit mark, or one 0 byte without it.
void CSerializeStream::writeSize(int32_t size) {
  if (size != 0) {
    markBitFlag(false);
    if (size < 0) {
      throw CSerializeException(fmt::format("CSerializeStream.writeSize({}) >= max_resize({}) size({})", size,
                                            SERIALIZE_MAX_RESIZE, _byteBuffer.Length()));
    }
    const BitMarkAside aside(_useBitMark);
    _byteBuffer.WriteSize(size);
  } else if (_useBitMark) {
    markBitFlag(true);
  } else {
    _byteBuffer.WriteByte(0);
  }
}

int32_t CSerializeStream::readSize() {
  if (readBitFlag()) return 0;
  const BitMarkAside aside(_useBitMark);
  return _byteBuffer.ReadSize();
}

void CSerializeStream::writeString(std::string_view text) {
  writeSize(int32_t(text.size()));
  _byteBuffer.WriteRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string CSerializeStream::readString() {
  const int32_t size = readSize();
  if (size < 0) throw NegativeLengthError();
  const std::span<const uint8_t> bytes = _byteBuffer.Take(size_t(size));
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The division drops the remainder, so 1,700,000,999 seconds become 1,700,000 units and read back
// as 1,700,000,000 seconds.
void CSerializeStream::writeDate(DateTime date) {
  // Divided in 64 bits, so that dates past January 2038 keep their value.
  const int64_t units = CDataTimeFun::DateTimeToUnixTimestamp(date) / 1000;
  if (units < std::numeric_limits<int32_t>::min() || units > std::numeric_limits<int32_t>::max()) {
    throw CSerializeException(
        fmt::format("CSerializeStream.writeDate: {} thousand seconds do not fit", units));
  }
  writeInt(int32_t(units));
}

DateTime CSerializeStream::readDate() {
  return CDataTimeFun::UnixTimestampToDateTime(int64_t(readInt()) * 1000);
}

void CSerializeStream::writeException(const CException& ex) {
  writeString(ex.message());
  writeInt(ex.code());
}

CException CSerializeStream::readException() {
  CException ex;
  ex.setMessage(readString());
  ex.setCode(readInt());
  return ex;
}

std::vector<uint8_t> CSerializeStream::readByteSeqEx(int size) { return _byteBuffer.ReadBytes(size); }

void CSerializeStream::writeByteSeq(std::span<const uint8_t> values) {
  writeSize(int32_t(values.size()));
  _byteBuffer.WriteRaw(values);
}

// Each element is a full byte with no flag of its own, unlike a lone writeBool, so readBoolSeq
// takes the bytes straight from the buffer.
void CSerializeStream::writeBoolSeq(const std::vector<bool>& values) {
  writeSize(int32_t(values.size()));
  for (const bool value : values) _byteBuffer.WriteByte(value ? 1 : 0);
}

// The count and each element take a flag of their own: the shorts 0, 7, 0 under the bit mark give
// the flags 0, 1, 0, 1 and the data 03 07 00.
void CSerializeStream::writeShortSeq(std::span<const int16_t> values) {
  writeSize(int32_t(values.size()));
  for (const int16_t value : values) writeShort(value);
}

void CSerializeStream::writeIntSeq(std::span<const int32_t> values) {
  writeSize(int32_t(values.size()));
  for (const int32_t value : values) writeInt(value);
}

void CSerializeStream::writeLongSeq(std::span<const int64_t> values) {
  writeSize(int32_t(values.size()));
  for (const int64_t value : values) writeLong(value);
}

void CSerializeStream::writeFloatSeq(std::span<const float> values) {
  writeSize(int32_t(values.size()));
  for (const float value : values) writeFloat(value);
}

void CSerializeStream::writeDoubleSeq(std::span<const double> values) {
  writeSize(int32_t(values.size()));
  for (const double value : values) writeDouble(value);
}

// The count is still flagged, but the strings are not: an empty one costs a 0 byte. readStringSeq
// must set the mark aside at the same point.
void CSerializeStream::writeStringSeq(std::span<const std::string> values) {
  writeSize(int32_t(values.size()));
  const BitMarkAside aside(_useBitMark);
  for (const std::string& value : values) writeString(value);
}

void CSerializeStream::writeDateSeq(std::span<const DateTime> values) {
  writeSize(int32_t(values.size()));
  for (const DateTime value : values) writeDate(value);
}

std::vector<uint8_t> CSerializeStream::readByteSeq() { return _byteBuffer.ReadBytes(readSize()); }

const std::vector<bool>& CSerializeStream::readBoolSeq() {
  const int32_t count = readSize();
  if (count < 0) throw NegativeLengthError();
  _listBool.clear();
  for (const uint8_t byte : _byteBuffer.Take(size_t(count))) _listBool.push_back(byte != 0);
  return _listBool;
}

// A negative count gives an empty list. An excessive one ends in EndOfDataError once flags and
// data run out, because each element costs at least a flag bit or a byte.
template <class T, class Read>
const std::vector<T>& CSerializeStream::readSeq(std::vector<T>& list, Read read) {
  const int32_t count = readSize();
  list.clear();
  for (int32_t i = 0; i < count; ++i) list.push_back(read());  // never reserved: the count is the wire's
  return list;
}

const std::vector<int16_t>& CSerializeStream::readShortSeq() {
  return readSeq(_listShort, [this] { return readShort(); });
}
const std::vector<int32_t>& CSerializeStream::readIntSeq() {
  return readSeq(_listInt, [this] { return readInt(); });
}
const std::vector<int64_t>& CSerializeStream::readLongSeq() {
  return readSeq(_listLong, [this] { return readLong(); });
}
const std::vector<float>& CSerializeStream::readFloatSeq() {
  return readSeq(_listFloat, [this] { return readFloat(); });
}
const std::vector<double>& CSerializeStream::readDoubleSeq() {
  return readSeq(_listDouble, [this] { return readDouble(); });
}
const std::vector<DateTime>& CSerializeStream::readDateSeq() {
  return readSeq(_listDt, [this] { return readDate(); });
}

const std::vector<std::string>& CSerializeStream::readStringSeq() {
  const int32_t count = readSize();
  const BitMarkAside aside(_useBitMark);
  _listStr.clear();
  for (int32_t i = 0; i < count; ++i) _listStr.push_back(readString());
  return _listStr;
}

// prepareAppendTo must come first, as it may add the last flag byte that getFlagDataSize counts.
// With the bit mark of des off, the count is written as bytes of its own: the ints 5, 0, 7 give 01
// 40 05 00 00 00 07 00 00 00. src keeps its content and needs clear() before the next packet.
void CSerializeHelper::appendTo(CSerializeStream& src, CSerializeStream& des) {
  src.prepareAppendTo();
  des.writeSize(src.getFlagDataSize());
  des.writeByteSeqEx(src.flagData());
  des.writeByteSeqEx(src.data());
}

}  // namespace ormo::net
