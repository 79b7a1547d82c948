/*
 * Checks the text helpers on fixed inputs: bytes to hex text and back by two parsers, numbered
 * placeholders, joining and UTF-8 conversion. The two hex parsers treat blanks differently, so the
 * same kind of input appears for both. Failures are expected as Error exceptions, not as empty
 * results.
 */
#include "core/text/string_helper.h"

#include <gmock/gmock.h>

#include "engine/base/error.h"

namespace ormo::core {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = StringHelper::Bytes;

TEST(StringHelperTest, HexRoundTrips) {
  EXPECT_EQ(StringHelper::ToHexString(Bytes{0x00, 0xAB, 0x0F}), "00ab0f");
  EXPECT_EQ(StringHelper::ToHexString(Bytes{}), "");
  EXPECT_THAT(StringHelper::HexToBytes("00aB0F"), ElementsAre(0x00, 0xAB, 0x0F));
  EXPECT_THAT(StringHelper::HexToBytes(""), ElementsAre());
  // Four characters make two pairs, " A" and "0B"; the blank takes a digit's place in its pair
  // instead of being dropped.
  EXPECT_THAT(StringHelper::HexToBytes(" A0B"), ElementsAre(0x0A, 0x0B)) << "blanks around a pair's digits";
  // Here spaces are dropped before pairing, so five characters become the four digits 0AB1.
  EXPECT_THAT(StringHelper::HexStringToByteArray("0A B1"), ElementsAre(0x0A, 0xB1));
}

TEST(StringHelperTest, MalformedHexFails) {
  try {
    StringHelper::HexToBytes("0AB");
    // Without this a call that returns normally would skip the handler and the test would pass.
    FAIL() << "an odd count must fail";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "The binary key cannot have an odd number of digits: 0AB");
  }
  EXPECT_THROW(StringHelper::HexToBytes("0G"), Error);
  EXPECT_THROW(StringHelper::HexToBytes("  "), Error);
  EXPECT_THROW(StringHelper::HexStringToByteArray("0AB"), Error);
  // With the space gone four characters remain, an even count, so it is the tab that has to cause
  // the failure.
  EXPECT_THROW(StringHelper::HexStringToByteArray("0 A\tB"), Error) << "only spaces are dropped";
  EXPECT_THROW(StringHelper::HexStringToByteArray("zz"), Error);
}

TEST(StringHelperTest, FormatsAndJoins) {
  const std::vector<std::string> args{"a", "bc"};
  EXPECT_EQ(StringHelper::Fmt("{1}-{0}-{1}", args), "bc-a-bc");
  // The number after the comma is a width: positive pads on the left, negative on the right.
  // Doubled braces give one literal brace.
  EXPECT_EQ(StringHelper::Fmt("[{0,3}][{1,-4}] {{x}}", args), "[  a][bc  ] {x}");
  // Index 2 is one past the last of the two arguments.
  EXPECT_THAT([&] { StringHelper::Fmt("{2}", args); },
              testing::ThrowsMessage<Error>(HasSubstr("2 arguments")));
  EXPECT_THROW(StringHelper::Fmt("{0", args), Error);
  EXPECT_THROW(StringHelper::Fmt("0}", args), Error);

  EXPECT_EQ(StringHelper::BuildToString("path/", 3, '/', 1.5), "path/3/1.5");
  EXPECT_EQ(StringHelper::BuildToString(std::vector<std::string>{"a", "", "b"}), "ab");
  // The comma follows each item, the last one too.
  EXPECT_EQ(StringHelper::ListToString(std::vector<int>{1, 2, 3}), "1,2,3,");
  EXPECT_EQ(StringHelper::ListToString(std::vector<int>{}), "");
  EXPECT_THAT(StringHelper::ToUtf8("é"), ElementsAre(0xC3, 0xA9));
}

}  // namespace
}  // namespace ormo::core
