/*
 * Wraps sample bytes in each of four file formats, checks sizes and marker bytes, and unwraps them
 * again; a last test compares MD5 digests with known values. Formats A to C belong to
 * QvEncryptDecryptTool and format D to QvBaseFunc. A rule common to the unwrapping calls is that
 * input without the expected wrapper comes back as it was, with no error, so a caller cannot tell
 * from the result alone whether anything was unwrapped.
 */
#include <gmock/gmock.h>

#include "engine/base/error.h"
#include "engine/crypto/md5.h"
#include "resources/files/qv_base_func.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::resources {
namespace {

using Tool = QvEncryptDecryptTool;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(ScrambledFile, FormatAWrapsAndUnwrapsWithTheKey) {
  const Bytes payload = Text("{\"appVersion\":\"1.4.1\"}");
  const Bytes wrapped = Tool::Encrypt(payload, 0x11, Tool::Key);
  // The wrapper adds 1187 bytes whatever the payload: 22 bytes become 1209. The payload begins at
  // index 583, and the byte passed in stands both at index 4 and at the very end.
  ASSERT_EQ(wrapped.size(), payload.size() + 1187);
  EXPECT_EQ(Bytes(wrapped.begin(), wrapped.begin() + 4), (Bytes{0xE2, 0x41, 0x2B, 0x7A}));
  EXPECT_EQ(wrapped[4], 0x11);
  EXPECT_EQ(wrapped.back(), 0x11);
  EXPECT_EQ(wrapped[583], payload[0] ^ Tool::Key);
  EXPECT_EQ(Tool::Decrypt(wrapped, Tool::Key), payload);
  EXPECT_NE(Tool::Decrypt(wrapped, Tool::Key ^ 1), payload);    // a wrong key goes unnoticed here
  EXPECT_EQ(Tool::Encrypt(wrapped, 0x11, Tool::Key), wrapped);  // never wrapped twice
  EXPECT_EQ(Tool::Encrypt(payload, 0x11, Tool::Key), wrapped);  // fixed filler: the same bytes each time

  // With Tempbyte the filler varies, so equal payloads give different files. Contents can be
  // compared only after unwrapping.
  const Bytes first = Tool::Encrypt(payload, Tool::Tempbyte, Tool::Key);
  const Bytes second = Tool::Encrypt(payload, Tool::Tempbyte, Tool::Key);
  EXPECT_NE(first, second);
  EXPECT_EQ(Tool::Decrypt(first, Tool::Key), Tool::Decrypt(second, Tool::Key));
}

TEST(ScrambledFile, InputWithoutTheWrapperComesBackUnchanged) {
  // 1186 bytes are one short of an empty wrapper, so the tag alone does not make them a wrapped
  // file. One byte more gives a complete wrapper around nothing.
  Bytes tagged(1186, 0);
  std::copy(Tool::HeadTag.begin(), Tool::HeadTag.end(), tagged.begin());
  EXPECT_EQ(Tool::Decrypt(tagged, Tool::Key), tagged);
  tagged.push_back(0);
  EXPECT_THAT(Tool::Decrypt(tagged, Tool::Key), testing::IsEmpty());

  // Long enough for a wrapper, but without the tag.
  const Bytes plain = Text(std::string(2000, 'x'));
  EXPECT_EQ(Tool::Decrypt(plain, Tool::Key), plain);
  EXPECT_EQ(Tool::Encrypt(Text("abc"), 0, Tool::Key), Text("abc"));
  EXPECT_THAT(Tool::Decrypt({}, Tool::Key), testing::IsEmpty());
}

TEST(ScrambledFile, FormatsBAndCRoundTrip) {
  const Bytes payload = Text("bundle bytes");
  const Bytes b = Tool::EncryptAB(payload, 7);
  EXPECT_EQ(b.size(), payload.size() + 8);
  EXPECT_EQ(Tool::DecryptAB(b, 7), payload);
  EXPECT_EQ(Tool::DecryptAB(payload, 7), payload);

  const Bytes c = Tool::EncryptAsset(payload);
  EXPECT_TRUE(Tool::IsDecryptAsset(c));
  EXPECT_EQ(Tool::DecryptAsset(c), payload);
  EXPECT_EQ(Tool::EncryptAsset(c), c);
  EXPECT_EQ(Tool::EncryptAsset(Text("abc")), Text("abc"));
  // The first two head bytes alone do not mark an asset.
  EXPECT_FALSE(Tool::IsDecryptAsset(Bytes{Tool::AssetHeadKeys[0], Tool::AssetHeadKeys[1], 0, 0}));
}

TEST(ScrambledFile, FormatDFillsFromTheNameOrAtRandom) {
  const Bytes payload = Text("four");
  const Bytes named = QvBaseFunc::FuckResNoRandom("x/assets/ui/a.png", payload, 9);
  // The four payload bytes grow by 72.
  ASSERT_EQ(named.size(), 76u);
  EXPECT_EQ(named, QvBaseFunc::FuckResNoRandom("y/assets/ui/a.png", payload, 9));  // only the part after it
  EXPECT_NE(named, QvBaseFunc::FuckResNoRandom("y/assets/ui/b.png", payload, 9));
  EXPECT_EQ(QvBaseFunc::UnfuckRes(named, 9), payload);
  EXPECT_EQ(QvBaseFunc::UnfuckRes(QvBaseFunc::FuckRes(payload, 9), 9), payload);
  // Losing one byte is enough for the data to count as not wrapped.
  const Bytes shortInput(named.begin(), named.end() - 1);
  EXPECT_EQ(QvBaseFunc::UnfuckRes(shortInput, 9), shortInput);
  // Without a name there is nothing to fill from, and the payload stays unwrapped.
  EXPECT_EQ(QvBaseFunc::FuckResNoRandom("", payload, 9), payload);
}

TEST(Md5, DigestsBytesPiecesAndFilesAlike) {
  EXPECT_EQ(engine::Md5Hex(Text("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(engine::Md5Hex(Text("The quick brown fox jumps over the lazy dog")),
            "9e107d9d372bb6826bd81d3542a419d6");
  // The digest must not depend on where the input is cut, so state carries over from one Update to
  // the next.
  engine::Md5 md5;
  md5.Update(Text("The quick brown fox "));
  md5.Update(Text("jumps over the lazy dog"));
  EXPECT_EQ(md5.FinishHex(), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_THROW(engine::Md5FileHex("/nonexistent/file"), ormo::Error);
}

}  // namespace
}  // namespace ormo::resources
