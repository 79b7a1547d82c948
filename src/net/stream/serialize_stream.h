// The stream through which every value that crosses the wire is written and read. Beside plain
// little-endian values it adds the bit mark: while it is on, each scalar costs one flag bit, and a value
// equal to zero is sent as that bit alone, with no data bytes. A packet is its flag bytes followed by its
// data (CSerializeHelper::appendTo). Heads are written with the bit mark off, arguments and results with
// it on; clear() always switches it off.
//
// One thread at a time: the batch lock guards the batch stream, the main thread owns the packet streams.
// Sequence reads (other than bytes) refill a list the stream owns and return it: the result lasts until
// the next read of that element type on the same stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/error/net_exception.h"
#include "net/stream/byte_buffer.h"
#include "net/stream/date_time.h"

namespace ormo::net {

class CSerializeStream {
 public:
  static constexpr uint8_t FLAG_BIT_INIT = 0x80;
  static constexpr int SIZE_OF_BYTE_T = 1;
  static constexpr int SERIALIZE_MAX_RESIZE = 102400;  // only quoted in the negative-size error

  CSerializeStream() : CSerializeStream(true) {}
  explicit CSerializeStream(bool isWriter) : _byteBuffer(isWriter) {}
  explicit CSerializeStream(std::span<const uint8_t> data) : _byteBuffer(data) {}
  virtual ~CSerializeStream() = default;
  CSerializeStream(const CSerializeStream&) = default;
  CSerializeStream& operator=(const CSerializeStream&) = default;

  virtual void setUseBitMark(bool useBitMark) { _useBitMark = useBitMark; }
  bool getUseBitMark() const { return _useBitMark; }

  // Empties data and flag bytes, resets the flag state and switches the bit mark off.
  void clear();
  void reset() { clear(); }
  // clear(), then a copy of the bytes to be read from the start.
  void InitWithData(std::span<const uint8_t> data);
  void InitWithData(const uint8_t* data, int length) { InitWithData({data, size_t(length)}); }

  std::vector<uint8_t> ToBytes() const { return _byteBuffer.ToBytes(); }
  std::span<const uint8_t> data() const { return _byteBuffer.bytes(); }
  int Length() const { return _byteBuffer.Length(); }
  int getReadPosition() const { return _byteBuffer.GetReadPosition(); }
  int getBytesLeft() const { return int(_byteBuffer.getBytesLeft()); }

  // Puts a partial flag byte that holds a 1 bit into the flag bytes, before the stream becomes a packet.
  void prepareAppendTo();
  int getFlagDataSize() const { return int(_flagBytes.size()); }
  std::vector<uint8_t> getFlagData() const { return _flagBytes; }
  std::span<const uint8_t> flagData() const { return _flagBytes; }
  // Takes the flag bytes off the front of a received packet.
  void prepareToRead();

  // Hints of a format this client does not check.
  void startSeq(int, int) {}
  void checkSeq() {}
  void checkSeq(int) {}
  void checkFixedSeq(int, int) {}
  void endElement() {}
  void endSeq(int) {}

  void writeByte(uint8_t value);
  void writeBool(bool value) { writeByte(value ? 1 : 0); }
  void writeShort(int16_t value);
  void writeInt(int32_t value);
  void writeLong(int64_t value);
  void writeFloat(float value);
  void writeDouble(double value);
  // Raises CSerializeException for a size below 0.
  void writeSize(int32_t size);
  void writeString(std::string_view text);
  // In units of 1000 seconds from 1970; raises CSerializeException for a date that does not fit.
  void writeDate(DateTime date);
  void writeException(const CException& ex);
  void writeByteSeqEx(std::span<const uint8_t> bytes) { _byteBuffer.WriteRaw(bytes); }

  // Fixed-size reads raise EndOfDataError past the end of the data.
  uint8_t readByte();
  bool readBool() { return readByte() != 0; }
  int16_t readShort();
  int32_t readInt();
  int64_t readLong();
  float readFloat();
  double readDouble();
  int32_t readSize();
  // What is left when the data ends early; a negative size raises NegativeLengthError.
  std::string readString();
  DateTime readDate();
  CException readException();
  std::vector<uint8_t> readByteSeqEx(int size);

  void writeByteSeq(std::span<const uint8_t> values);
  void writeBoolSeq(const std::vector<bool>& values);
  void writeShortSeq(std::span<const int16_t> values);
  void writeIntSeq(std::span<const int32_t> values);
  void writeLongSeq(std::span<const int64_t> values);
  void writeFloatSeq(std::span<const float> values);
  void writeDoubleSeq(std::span<const double> values);
  void writeStringSeq(std::span<const std::string> values);
  void writeDateSeq(std::span<const DateTime> values);

  std::vector<uint8_t> readByteSeq();
  const std::vector<bool>& readBoolSeq();
  const std::vector<int16_t>& readShortSeq();
  const std::vector<int32_t>& readIntSeq();
  const std::vector<int64_t>& readLongSeq();
  const std::vector<float>& readFloatSeq();
  const std::vector<double>& readDoubleSeq();
  const std::vector<std::string>& readStringSeq();
  const std::vector<DateTime>& readDateSeq();

 private:
  // Marks the flag bit of one scalar and answers whether its data bytes follow.
  bool markBitFlag(bool isDefault);
  // Consumes one flag bit: true when the value was omitted (it is zero).
  bool readBitFlag();
  template <class T, class Write>
  void writeScalar(T value, bool isZero, Write write);
  template <class T, class Read>
  T readScalar(Read read);
  template <class T, class Read>
  const std::vector<T>& readSeq(std::vector<T>& list, Read read);

  CByteBuffer _byteBuffer;
  bool _useBitMark = false;
  std::vector<uint8_t> _flagBytes;
  uint8_t _flagedBit = FLAG_BIT_INIT;
  uint8_t _flagByte = 0;
  bool _isFlagMarked = false;
  size_t _flagByteReadPos = 0;

  std::vector<bool> _listBool;
  std::vector<int16_t> _listShort;
  std::vector<int32_t> _listInt;
  std::vector<int64_t> _listLong;
  std::vector<float> _listFloat;
  std::vector<double> _listDouble;
  std::vector<std::string> _listStr;
  std::vector<DateTime> _listDt;
};

class CSerializeHelper {
 public:
  // Appends src to des as one packet: the flag byte count (size coding), the flag bytes, the data.
  static void appendTo(CSerializeStream& src, CSerializeStream& des);
};

}  // namespace ormo::net
