/*
 * Pins the byte format of CSerializeStream: what its writes put into the data, and what they put
 * into the flag bits while the bit mark is on. With the mark on, a value spends one flag bit: 1
 * says it was zero or empty and left out of the data, 0 says its bytes follow.
 * CSerializeHelper::appendTo joins both parts into a packet of flag size, flag bytes and data, so
 * an int 0 gives 01 80. PacketOf makes such packets for comparison, and Reader opens them for the
 * reading tests, which also cover data cut short and sizes that are negative or far too large.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <functional>

#include "net/stream/serialize_stream.h"
#include "tests/support/hex_bytes.h"

namespace ormo::net {
namespace {

using test::Hex;
using test::ToHex;
using namespace std::chrono;

// The packet a stream becomes when it is appended to a freshly cleared stream.
std::string PacketOf(CSerializeStream& source) {
  // A fresh stream has its own bit mark off, so the packet shows just the joined parts of the
  // source. For an int 5 under the mark that is 00 for no flag bytes, then 05 00 00 00.
  CSerializeStream packet;
  CSerializeHelper::appendTo(source, packet);
  return ToHex(packet.data());
}

// A stream ready to read the values of a packet, bit mark on.
CSerializeStream Reader(const std::vector<uint8_t>& packet) {
  // The packet must begin with the size of its flag bytes: in 00 05 61 62 the 00 announces none
  // and the string starts at 05. Without the 00, the 05 would be taken for the flag size.
  CSerializeStream reader(false);
  reader.InitWithData(packet);
  reader.prepareToRead();
  reader.setUseBitMark(true);
  return reader;
}

// One row of the format table. Its write runs twice, on a new stream for each mode, so it must
// depend on nothing but the stream it is given.
struct Case {
  const char* name;
  std::function<void(CSerializeStream&)> write;
  const char* off;  // data bytes with the bit mark off
  const char* on;   // the packet with the bit mark on
};

TEST(SerializeStream, EveryValueTypeHasItsBytes) {
  // This midnight is not a whole number of units: 1577836.8 is stored as 1577836, so the row also
  // shows that the fraction is dropped.
  const DateTime date = sys_days(2020y / 1 / 1);
  const std::vector<Case> cases = {
      {"byte", [](auto& s) { s.writeByte(0xAB); }, "AB", "00 AB"},
      {"zero byte", [](auto& s) { s.writeByte(0); }, "00", "01 80"},
      {"bool", [](auto& s) { s.writeBool(true); }, "01", "00 01"},
      {"false", [](auto& s) { s.writeBool(false); }, "00", "01 80"},
      {"short", [](auto& s) { s.writeShort(-2); }, "FE FF", "00 FE FF"},
      {"int", [](auto& s) { s.writeInt(0x01020304); }, "04 03 02 01", "00 04 03 02 01"},
      {"long", [](auto& s) { s.writeLong(-1); }, "FF FF FF FF FF FF FF FF", "00 FF FF FF FF FF FF FF FF"},
      {"float", [](auto& s) { s.writeFloat(1.5f); }, "00 00 C0 3F", "00 00 00 C0 3F"},
      {"negative zero float", [](auto& s) { s.writeFloat(-0.0f); }, "00 00 00 80", "01 80"},
      {"double", [](auto& s) { s.writeDouble(-2.0); }, "00 00 00 00 00 00 00 C0",
       "00 00 00 00 00 00 00 00 C0"},
      {"size 254", [](auto& s) { s.writeSize(254); }, "FE", "00 FE"},
      {"size 255", [](auto& s) { s.writeSize(255); }, "FF FF 00 00 00", "00 FF FF 00 00 00"},
      {"size 1000", [](auto& s) { s.writeSize(1000); }, "FF E8 03 00 00", "00 FF E8 03 00 00"},
      {"size 0", [](auto& s) { s.writeSize(0); }, "00", "01 80"},
      {"string", [](auto& s) { s.writeString("abc"); }, "03 61 62 63", "00 03 61 62 63"},
      {"empty string", [](auto& s) { s.writeString(""); }, "00", "01 80"},
      {"utf-8 string", [](auto& s) { s.writeString("\xC3\xA9"); }, "02 C3 A9", "00 02 C3 A9"},
      // 2020-01-01 is 1577836800 s, so 1577836 units of 1000 s
      {"date", [=](auto& s) { s.writeDate(date); }, "6C 13 18 00", "00 6C 13 18 00"},
      {"exception", [](auto& s) { s.writeException(CException("bad", 7)); }, "03 62 61 64 07 00 00 00",
       "00 03 62 61 64 07 00 00 00"},
      {"byte sequence",
       [](auto& s) {
         // Bytes in a sequence have no flag bits of their own: the zero stays in the data, and
         // just the count spends a bit.
         s.writeByteSeq(std::vector<uint8_t>{0, 1});
       },
       "02 00 01", "00 02 00 01"},
      {"bool sequence",
       [](auto& s) {
         s.writeBoolSeq({true, false});
       },
       "02 01 00", "00 02 01 00"},
      {"int sequence",
       [](auto& s) {
         // The count 2 spends a 0 bit, the element 0 a 1 bit and the element 3 a 0 bit. That makes
         // 010, filled up with zeros to 0x40, and the data keeps the count and the 3.
         s.writeIntSeq(std::vector<int32_t>{0, 3});
       },
       "02 00 00 00 00 03 00 00 00", "01 40 02 03 00 00 00"},
      {"short sequence", [](auto& s) { s.writeShortSeq(std::vector<int16_t>{5}); }, "01 05 00",
       "00 01 05 00"},
      {"long sequence", [](auto& s) { s.writeLongSeq(std::vector<int64_t>{0}); },
       "01 00 00 00 00 00 00 00 00", "01 40 01"},
      {"float sequence", [](auto& s) { s.writeFloatSeq(std::vector<float>{1}); }, "01 00 00 80 3F",
       "00 01 00 00 80 3F"},
      {"double sequence", [](auto& s) { s.writeDoubleSeq(std::vector<double>{0}); },
       "01 00 00 00 00 00 00 00 00", "01 40 01"},
      {"string sequence",
       [](auto& s) {
         // Strings in a sequence are unflagged too, so the empty one still takes its size byte 00,
         // unlike an empty string written alone.
         s.writeStringSeq(std::vector<std::string>{"", "x"});
       },
       "02 00 01 78", "00 02 00 01 78"},
      {"absent sequence", [](auto& s) { s.writeIntSeq({}); }, "00", "01 80"},
      {"date sequence", [=](auto& s) { s.writeDateSeq(std::vector<DateTime>{date}); }, "01 6C 13 18 00",
       "00 01 6C 13 18 00"},
  };
  for (const Case& c : cases) {
    CSerializeStream off;
    c.write(off);
    EXPECT_EQ(ToHex(off.data()), c.off) << c.name;
    EXPECT_EQ(off.getFlagDataSize(), 0) << c.name;

    CSerializeStream on;
    on.setUseBitMark(true);
    c.write(on);
    EXPECT_EQ(PacketOf(on), c.on) << c.name;
  }
}

TEST(SerializeStream, FlagBytesFillFromTheTopBitAndAZeroPartialByteIsLeftOut) {
  CSerializeStream stream;
  stream.setUseBitMark(true);
  // Zero, present and empty give the bits 1, 0, 1, which make 1010 0000 or A0; the data holds the
  // 5 alone.
  stream.writeInt(0);
  stream.writeInt(5);
  stream.writeString("");
  EXPECT_EQ(PacketOf(stream), "01 A0 05 00 00 00");

  const auto zeros = [](int count) {
    CSerializeStream s;
    s.setUseBitMark(true);
    for (int i = 0; i < count; ++i) s.writeInt(0);
    return PacketOf(s);
  };
  EXPECT_EQ(zeros(8), "01 FF");
  EXPECT_EQ(zeros(9), "02 FF 80");

  const auto present = [](int count) {
    CSerializeStream s;
    s.setUseBitMark(true);
    for (int i = 0; i < count; ++i) s.writeByte(1);
    return PacketOf(s);
  };
  // Seven 0 bits leave a partial byte of zero, which can be dropped because a reader takes missing
  // flags for 0.
  EXPECT_EQ(present(7), "00 01 01 01 01 01 01 01");
  EXPECT_EQ(present(9), "01 00 01 01 01 01 01 01 01 01 01");  // a full flag byte leaves even when zero
}

TEST(SerializeStream, ReadsBackWhatItWrote) {
  CSerializeStream writer;
  writer.setUseBitMark(true);
  const DateTime late = DateTime(seconds(2'300'000'000));  // in March 2042, a whole unit
  writer.writeInt(0);
  // The low four bytes of this value are zero, so a test for zero on 32 bits would wrongly leave
  // it out.
  writer.writeLong(int64_t(1) << 40);
  writer.writeString("");
  writer.writeString("hello");
  writer.writeFloat(-0.0f);
  writer.writeDouble(0.25);
  writer.writeDate(late);
  writer.writeStringSeq(std::vector<std::string>{"", "x"});
  writer.writeIntSeq(std::vector<int32_t>{0, 9, 0});
  writer.writeBoolSeq({true, false, true});
  writer.writeException(CException("", 0));
  for (int i = 0; i < 20; ++i) writer.writeShort(int16_t(i % 3));  // several flag bytes, some partial

  CSerializeStream packet;
  CSerializeHelper::appendTo(writer, packet);
  CSerializeStream reader = Reader(packet.ToBytes());
  EXPECT_EQ(reader.readInt(), 0);
  EXPECT_EQ(reader.readLong(), int64_t(1) << 40);
  EXPECT_EQ(reader.readString(), "");
  EXPECT_EQ(reader.readString(), "hello");
  // Negative zero counts as zero when it is written, so its sign is lost and plain 0 comes back.
  const float zero = reader.readFloat();
  EXPECT_EQ(zero, 0.0f);
  EXPECT_FALSE(std::signbit(zero));
  EXPECT_EQ(reader.readDouble(), 0.25);
  EXPECT_EQ(reader.readDate(), late);  // past January 2038: no wrap
  EXPECT_THAT(reader.readStringSeq(), testing::ElementsAre("", "x"));
  EXPECT_THAT(reader.readIntSeq(), testing::ElementsAre(0, 9, 0));
  EXPECT_THAT(reader.readBoolSeq(), testing::ElementsAre(true, false, true));
  const CException ex = reader.readException();
  EXPECT_EQ(ex.message(), "");  // not the defaults of a fresh error
  EXPECT_EQ(ex.code(), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(reader.readShort(), i % 3) << i;
  EXPECT_EQ(reader.getBytesLeft(), 0);
}

TEST(SerializeStream, DatesCountThousandsOfSecondsInSixtyFourBits) {
  CSerializeStream stream;
  stream.writeDate(sys_days(2040y / 1 / 1));  // 2208988800 s: beyond int32 as seconds, not as units
  EXPECT_EQ(ToHex(stream.data()), "DC B4 21 00");
  // Writes append, so the first date has to go before the next bytes are compared.
  stream.clear();
  // The division gives -315618.201; rounding down would store -315619 instead.
  stream.writeDate(sys_days(1960y / 1 / 1) + 999s);  // -315619200 + 999 s truncates toward zero
  EXPECT_EQ(stream.ToBytes(), Hex("1E 2F FB FF"));   // -315618

  EXPECT_EQ(CDataTimeFun::DateTimeToUnixTimestamp(DateTime(1500ms)), 2);
  EXPECT_EQ(CDataTimeFun::DateTimeToUnixTimestamp(DateTime(2500ms)), 2);  // ties to even
  EXPECT_EQ(CDataTimeFun::DateTimeToUnixTimestamp(DateTime(-1500ms)), -2);
  EXPECT_EQ(CDataTimeFun::DateTimeToUnixTimestamp(DateTime(2600ms)), 3);
  // 2^62 microseconds are about 4.6 billion units of 1000 s, more than the four bytes of a date
  // can hold, so the write throws instead of wrapping.
  EXPECT_THROW(stream.writeDate(DateTime(microseconds(int64_t(1) << 62))), CSerializeException);
}

TEST(SerializeStream, ReadingWithoutFlagBytesReadsEveryValue) {
  CSerializeStream reader = Reader(Hex("00 | 00 00 00 00 | 07 00"));
  EXPECT_EQ(reader.readInt(), 0);
  EXPECT_EQ(reader.readShort(), 7);
}

TEST(SerializeStream, SequenceReadsReturnTheStreamsOwnList) {
  CSerializeStream reader = Reader(Hex("00 01 01 00 00 00 01 02 00 00 00"));
  // Both references name one list inside the stream, so the second read replaces the 1 with 2. A
  // caller that needs the first list later must copy it before reading on.
  const std::vector<int32_t>& first = reader.readIntSeq();
  const std::vector<int32_t>& second = reader.readIntSeq();
  EXPECT_EQ(&first, &second);
  EXPECT_THAT(first, testing::ElementsAre(2));
}

TEST(SerializeStream, ClearSwitchesTheBitMarkOff) {
  CSerializeStream stream;
  stream.setUseBitMark(true);
  stream.writeInt(0);
  stream.clear();
  EXPECT_FALSE(stream.getUseBitMark());
  // With the mark still on, this zero would go into the flags and leave the data empty.
  stream.writeInt(0);
  EXPECT_EQ(ToHex(stream.data()), "00 00 00 00");
  EXPECT_EQ(stream.getFlagDataSize(), 0);
}

TEST(SerializeStream, ShortDataEndsStringsEarlyAndFailsFixedValues) {
  CSerializeStream strings = Reader(Hex("00 05 61 62"));
  EXPECT_EQ(strings.readString(), "ab");
  CSerializeStream bytes = Reader(Hex("00 05 61"));
  EXPECT_EQ(bytes.readByteSeq(), Hex("61"));
  CSerializeStream ints = Reader(Hex("00 01 02 03"));
  EXPECT_THROW(ints.readInt(), EndOfDataError);
  // The first FF says that a four-byte size follows, here -1. A string refuses it, while the
  // sequence below takes its -2 for an empty list.
  CSerializeStream negative = Reader(Hex("00 FF FF FF FF FF"));
  EXPECT_THROW(negative.readString(), NegativeLengthError);
  CSerializeStream negativeCount = Reader(Hex("00 FF FE FF FF FF"));
  EXPECT_TRUE(negativeCount.readIntSeq().empty());
  // A count far beyond the data fails at the end of the data, having reserved nothing for it.
  CSerializeStream huge = Reader(Hex("00 FF FF FF FF 7F 01 00 00 00"));
  // The count is 2147483647 but the data holds a single int, so the second element finds nothing
  // to read.
  EXPECT_THROW(huge.readIntSeq(), EndOfDataError);
}

TEST(SerializeStream, NegativeSizesAreRefusedAfterTheirFlagBit) {
  CSerializeStream stream;
  try {
    stream.writeSize(-1);
    FAIL();
  } catch (const CSerializeException& ex) {
    EXPECT_EQ(ex.code(), 10008);
    EXPECT_STREQ(ex.what(), "CSerializeStream.writeSize(-1) >= max_resize(102400) size(0)");
  }
  // The code belongs to the exception type and not to the refused size: one made from a bare
  // message has it too.
  EXPECT_EQ(CSerializeException("x").code(), 10008);
}

}  // namespace
}  // namespace ormo::net
