/*
 * Checks the triple DES, AES and Base64 helpers against two independent sources, the openssl
 * command and short vectors written out by hand. The ciphertext comparisons send the same key and
 * plaintext through the helper and through OpenSsl, which passes the input in a temporary file.
 * Failures are tested by the form they take: the byte-array DES calls answer an empty optional,
 * the text DES calls an empty string, and the AES calls throw.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "net/cipher/aes.h"
#include "net/cipher/base64.h"
#include "net/cipher/des3.h"
#include "tests/support/hex_bytes.h"

namespace ormo::net {
namespace {

using test::AsBytes;
using test::Hex;
using test::RunCommand;
using test::ToHex;

// Runs the openssl command on the bytes and answers its output.
std::vector<uint8_t> OpenSsl(const std::string& arguments, std::span<const uint8_t> input) {
  // The process id keeps test processes running side by side from overwriting each other's input.
  // Within one process the calls follow one another, so a single name is enough.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ormo-cipher-" + std::to_string(::getpid()) + ".bin");
  // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
  // stream still open at the next line could leave openssl reading a short file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
  const std::string output = RunCommand("openssl enc " + arguments + " -in " + file.string());
  std::filesystem::remove(file);
  // Copied by iterator rather than as a C string, since ciphertext may contain zero bytes.
  return {output.begin(), output.end()};
}

// Turns a key or iv into the unbroken hex that openssl's -K and -iv take: ToHex gives "61 62", and
// the space would split the argument.
std::string HexKey(std::span<const uint8_t> key) {
  std::string text = ToHex(key);
  std::erase(text, ' ');
  return text;
}

// Twenty digit characters, copied as text, and four zero bytes to fill the 24 bytes of a
// three-part key. The last part is thus four digits and four zeros.
const std::vector<uint8_t> kWireKey = [] {
  std::vector<uint8_t> key(24, 0);
  const std::string_view digits = "40982236617405518820";
  std::copy(digits.begin(), digits.end(), key.begin());
  return key;
}();

TEST(Des3, ByteArraysAgreeWithTheOpensslCommand) {
  // The sizes lie around the 8-byte block edge. 0, 8 and 1000 are whole blocks, the case where
  // padding adds a complete block.
  for (const size_t size : {0, 1, 7, 8, 9, 1000}) {
    std::vector<uint8_t> plain(size);
    for (size_t i = 0; i < size; ++i) plain[i] = uint8_t(i * 37 + 5);
    const auto cipher = OrmoDes3::OrmoDes3EncodeECB(kWireKey, plain);
    ASSERT_TRUE(cipher);
    // Padding is added even when nothing is left over: 7 bytes give 8, 8 give 16 and 0 give 8.
    EXPECT_EQ(cipher->size(), (size / 8 + 1) * 8) << size;
    EXPECT_EQ(*cipher, OpenSsl("-e -des-ede3 -K " + HexKey(kWireKey), plain)) << size;

    const auto decoded = OrmoDes3::OrmoDes3DecodeECB(kWireKey, *cipher, int(cipher->size()));
    ASSERT_TRUE(decoded);
    std::vector<uint8_t> expected = plain;
    expected.resize(cipher->size(), 0);  // the plaintext, then zeros where the padding stood
    EXPECT_EQ(*decoded, expected) << size;
  }
}

TEST(Des3, SixteenByteKeysReuseTheFirstKeyAsTheThird) {
  const std::vector<uint8_t> key = Hex("0123456789ABCDEF FEDCBA9876543210");
  const std::vector<uint8_t> plain = Hex("00112233445566778899");
  // The two-key cipher of openssl uses the first 8 bytes again for the third pass, so equal output
  // shows that the helper extends a 16-byte key the same way.
  EXPECT_EQ(*OrmoDes3::OrmoDes3EncodeECB(key, plain), OpenSsl("-e -des-ede -K " + HexKey(key), plain));
}

// The decoder answers whole blocks and does not say where the plaintext ended, so a caller must
// know the length from elsewhere.
TEST(Des3, NineBytesDecodeIntoSixteenWithZerosBehind) {
  const std::vector<uint8_t> plain = Hex("01 02 03 04 05 06 07 08 09");
  const auto cipher = OrmoDes3::OrmoDes3EncodeECB(kWireKey, plain);
  ASSERT_EQ(cipher->size(), 16u);
  EXPECT_EQ(ToHex(*OrmoDes3::OrmoDes3DecodeECB(kWireKey, *cipher, 16)),
            "01 02 03 04 05 06 07 08 09 00 00 00 00 00 00 00");
}

TEST(Des3, ByteArraysAnswerNothingAfterACryptographicError) {
  // The first two parts are equal, so the encrypt and decrypt passes cancel out and single DES
  // would remain.
  const std::vector<uint8_t> weak = Hex("0123456789ABCDEF 0123456789ABCDEF 1111111111111111");
  // DES ignores the lowest bit of each key byte, and the first two parts differ just there: 01
  // against 00, 23 against 22.
  const std::vector<uint8_t> parityOnly = Hex("0123456789ABCDEF 0022446688AACCEE 1111111111111111");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(OrmoDes3::OrmoDes3EncodeECB(weak, Hex("00")));
  EXPECT_FALSE(OrmoDes3::OrmoDes3EncodeECB(parityOnly, Hex("00")));  // equal but for the parity bits
  EXPECT_FALSE(OrmoDes3::OrmoDes3EncodeECB(Hex("0011"), Hex("00")));
  EXPECT_FALSE(
      OrmoDes3::OrmoDes3DecodeECB(kWireKey, Hex("00 01 02 03 04 05 06 07 08"), 9));  // not whole blocks
  // A whole block made under a different key, so the length is right and decryption gets as far as
  // the padding.
  const auto other =
      OrmoDes3::OrmoDes3EncodeECB(Hex("1111111111111111 2222222222222222 4444444444444444"), Hex("0102"));
  EXPECT_FALSE(OrmoDes3::OrmoDes3DecodeECB(kWireKey, *other, 8));  // padding that does not check
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("A Cryptographic error occurred: "));
}

TEST(Des3, TextHelpersGiveBase64OrNothing) {
  const std::string key = "abcdefghijklmnopqrstuvwx";
  // The iv given here has no effect in ECB mode: the expected value comes from an openssl run
  // without one.
  const std::string cipher = OrmoDes3::Encrypt3Des("hello, world", key, OrmoDes3::kModeECB, "12345678");
  const std::vector<uint8_t> expected =
      OpenSsl("-e -des-ede3 -K " + HexKey(AsBytes(key)), AsBytes("hello, world"));
  EXPECT_EQ(cipher, Base64Encode(expected));
  EXPECT_EQ(OrmoDes3::Decrypt3Des(cipher, key, OrmoDes3::kModeECB, "12345678"), "hello, world");

  const std::string cbc = OrmoDes3::Encrypt3Des("hello", key, OrmoDes3::kModeCBC, "12345678");
  EXPECT_EQ(cbc, Base64Encode(OpenSsl(
                     "-e -des-ede3-cbc -K " + HexKey(AsBytes(key)) + " -iv " + HexKey(AsBytes("12345678")),
                     AsBytes("hello"))));

  // From here on each call fails for one reason, beginning with a key of ten characters.
  EXPECT_EQ(OrmoDes3::Encrypt3Des("hello", "0123456789", OrmoDes3::kModeECB, "12345678"), "");
  EXPECT_EQ(OrmoDes3::Encrypt3Des("hello", "aaaaaaaaaaaaaaaabbbbbbbb", OrmoDes3::kModeECB, ""), "");  // weak
  EXPECT_EQ(OrmoDes3::Encrypt3Des("hello", key, OrmoDes3::kModeCBC, "short"), "");
  EXPECT_EQ(OrmoDes3::Decrypt3Des("not base64!", key, OrmoDes3::kModeECB, ""), "");
  // Eight bytes are a whole block and the Base64 is valid, which leaves the padding as the reason
  // to fail.
  EXPECT_EQ(OrmoDes3::Decrypt3Des(Base64Encode(Hex("0001020304050607")), key, OrmoDes3::kModeECB, ""), "");
}

TEST(Aes, CbcAgreesWithTheOpensslCommandAndCutsOrFillsTheKey) {
  const std::string iv = "0123456789abcdef";
  // AES-128 takes 16 key bytes. "abc" is followed by 13 zeros, and the 20 letters are cut after P,
  // hex 50.
  struct Case {
    std::string key;
    std::string keyHex;
  } cases[] = {
      {"abc", "61626300000000000000000000000000"},
      {"ABCDEFGHIJKLMNOPQRST", "4142434445464748494A4B4C4D4E4F50"},
  };
  for (const Case& c : cases) {
    const std::string cipher = OrmoAes::AesEncrypt("secret text", c.key, iv);
    EXPECT_EQ(cipher, Base64Encode(OpenSsl("-e -aes-128-cbc -K " + c.keyHex + " -iv " + HexKey(AsBytes(iv)),
                                           AsBytes("secret text"))))
        << c.key;
    EXPECT_EQ(OrmoAes::AesDecrypt(cipher, c.key, iv), "secret text");
  }
}

TEST(Aes, RaisesEveryFailure) {
  EXPECT_ANY_THROW(OrmoAes::AesEncrypt("x", "key", "short iv"));
  EXPECT_ANY_THROW(OrmoAes::AesDecrypt("@@@@", "key", "0123456789abcdef"));
  // Sixteen bytes are one whole AES block, so this gets past the Base64 and length checks and
  // fails on the padding.
  EXPECT_ANY_THROW(
      OrmoAes::AesDecrypt(Base64Encode(Hex("00112233445566778899AABBCCDDEEFF")), "key", "0123456789abcdef"));
}

TEST(Base64, RoundTripsAndRefusesWhatIsNotBase64) {
  EXPECT_EQ(Base64Encode(AsBytes("")), "");
  EXPECT_EQ(Base64Encode(AsBytes("f")), "Zg==");
  EXPECT_EQ(Base64Encode(AsBytes("fo")), "Zm8=");
  EXPECT_EQ(Base64Encode(AsBytes("foo")), "Zm9v");
  // 100 bytes encode to 136 characters, long enough for an encoder that wraps its lines to show a
  // break.
  std::vector<uint8_t> long_(100, 0xFF);
  EXPECT_EQ(Base64Encode(long_).find('\n'), std::string::npos);
  EXPECT_EQ(Base64Decode("Zm8="), std::vector<uint8_t>({'f', 'o'}));
  EXPECT_EQ(Base64Decode("Zg=="), std::vector<uint8_t>({'f'}));
  EXPECT_EQ(*Base64Decode(Base64Encode(long_)), long_);
  // In order: a length that is no multiple of four, one character carrying too few bits for a
  // byte, padding in the middle, a character outside the alphabet, and padding without data.
  for (const char* bad : {"Zg=", "Z===", "Zm=v", "Zm9v!A==", "===="}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace ormo::net
