// PublicFunction's numbers, hashes, ciphers and Base64, and the device facts it hands over.
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/interface_addresses.h"
#include "tests/support/file_tree.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Checks PublicFunction's conversions against fixed answers: packed colours, bit operations,
// digests, two families of ciphers, Base64 and device queries. The scripts assert in Lua and also
// pin down how bad input is reported, which differs between functions: nil, an empty string or a
// raised error. Tests that replace process-wide state, such as the log switch, the interface
// addresses or the crash reporter, set it before the script and reset it themselves afterwards.
class PublicFunctionEncodingsTest : public test::LuaTest {};

// Numbers are reduced to 32 bits first: 0xFF000080 is 4278190208, and taking away 2^32 gives
// -16777088, so both spell one colour. Red is the top byte and alpha the lowest. Likewise 2^32 + 3
// becomes 3, and 3 xor 1 is 2. Results come back signed, so a set top bit gives a negative number,
// and NaN counts as 0.
TEST_F(PublicFunctionEncodingsTest, ColoursAndBitsTakeNumbersModuloTwoToThe32) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local c = P.HexColor(0xFF000080)
    assert(c.r == 1 and c.g == 0 and c.b == 0 and math.abs(c.a - 128 / 255) < 1e-6)
    local same = P.HexColor(-16777088)  -- the same 32 bits, read as signed
    assert(same.r == c.r and same.a == c.a)
    local mid = P.HexColor(0x11223344)
    assert(math.abs(mid.g - 0x22 / 255) < 1e-6 and math.abs(mid.b - 0x33 / 255) < 1e-6)
    assert(P.And(0xF0F0, 0xFF00) == 0xF000 and P.Or(1, 2) == 3 and P.Xor(5, 1) == 4)
    assert(P.Or(0x80000000, 0) == -2147483648, "results are signed")
    assert(P.And(0xFFFFFFFF, -1) == -1 and P.Xor(2^32 + 3, 1) == 2)
    assert(P.And(0/0, 7) == 0)
  )"),
            "");
}

// The clock's bounds also fix its unit: a count of seconds would be near 1.7e9 and fail the lower
// one, a count of microseconds would fail the upper.
TEST_F(PublicFunctionEncodingsTest, HashesAndTheClock) {
  const std::filesystem::path file = test::FreshFolder("md5") / "a.txt";
  // The content is the single letter with no newline; one more byte would make the file's digest
  // differ from that of the string "a".
  test::WriteFile(file, "a");
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(P.MD5("") == "d41d8cd98f00b204e9800998ecf8427e")
    assert(P.MD5("a") == "0cc175b9c0f1b6a831c399e269772661")
    assert(P.MD5("a") == "0cc175b9c0f1b6a831c399e269772661", "the shared hasher starts over")
    assert(P.MD5File(')" +
                  file.string() + R"(') == P.MD5("a"))
    local now = P.GetTime()
    assert(now > 1.6e12 and now < 1e13, "milliseconds since 1970")
    assert(P.TICK1970 == 621355968000000000)
  )"),
            "");
}

// The 12 bytes of "hello, world" are padded to one 16-byte block, hence 32 hexadecimal digits, and
// decryption takes them in upper case too. In the first pair bad data gives nil and only a bad key
// length raises; in the Base64 pair a short IV, malformed text and a wrong key raise.
TEST_F(PublicFunctionEncodingsTest, AesPairs) {
  std::vector<std::string> log;
  // Switching the log off does not silence listeners: the check at the end still expects the
  // record.
  engine::Log::SetEnabled(false);
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& record) { log.emplace_back(record.text); });
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    -- The hexadecimal pair: the key as it is, the IV from its first 16 characters.
    assert(P.AESEncrypt("hello, world", "0123456789abcdef") == "17861dcc6aeeb898c004e4d18e9b0bbb")
    assert(P.AESEncrypt("hello, world", "0123456789abcdef01234567") == "e4d41afa86afafc2c59352b24c0314fa")
    assert(P.AESDecrypt("17861DCC6AEEB898C004E4D18E9B0BBB", "0123456789abcdef") == "hello, world")
    assert(P.AESEncrypt("", "0123456789abcdef") == nil and P.AESEncrypt(nil, "0123456789abcdef") == nil)
    assert(P.AESDecrypt("00ff", "0123456789abcdef") == nil, "not a whole block")
    assert(P.AESDecrypt("zz", "0123456789abcdef") == nil, "not hexadecimal")
    local ok, err = pcall(P.AESEncrypt, "hello", "short")
    assert(not ok and err:find("AESEncrypt") and err:find("16, 24 or 32"))

    -- The Base64 pair, CBC whatever its name: the key cut or filled to 16 bytes.
    assert(P.AESEncodeECB("key", "data", "abcdefghijklmnop") == "OUo8LR38uoVy8argUqY/mw==")
    assert(P.AESDecodeECB("key", "OUo8LR38uoVy8argUqY/mw==", "abcdefghijklmnop") == "data")
    assert(not pcall(P.AESEncodeECB, "key", "data", "short iv"))
    assert(not pcall(P.AESDecodeECB, "key", "not base64!", "abcdefghijklmnop"))
    assert(not pcall(P.AESDecodeECB, "other key", "OUo8LR38uoVy8argUqY/mw==", "abcdefghijklmnop"))
  )"),
            "");
  // The listener holds a reference to the local log, so it has to go before the test returns.
  engine::Log::RemoveListener(listener);
  engine::Log::SetEnabled(true);
  // The message ends with the rejected ciphertext after a full-width colon. Contains leaves room
  // for records from the other failing calls.
  EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("[LogSys] Decrypt Error\uFF1A00ff")));
}

// Triple DES works in blocks of 8 bytes, and padding is added even to a full block: 0 bytes become
// 8, and 8 or 9 become 16. The byte decoder returns as many bytes as the caller asks for, so 9
// bytes read back at length 16 end in 7 zeros, while 17 exceeds the data and raises.
TEST_F(PublicFunctionEncodingsTest, TripleDesPairsAndBase64) {
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    local key = "0123456789abcdefFEDCBA98"
    local cipher = P.Des3EncodeECB(key, "hello, world")
    assert(cipher ~= "" and P.Des3DecodeECB(key, cipher) == "hello, world")
    assert(P.Des3EncodeECB("0123456789", "hello") == "", "a key of 10 bytes")
    assert(P.Des3DecodeECB(key, "not base64") == "")

    -- Bytes cross as strings: 8 bytes encrypt to 16, and the decoder pads its answer with zeros.
    local bytes = P.Des3EncodeECB2(key, "\0\1\2\3\4\5\6\7")
    assert(#bytes == 16 and #P.Des3EncodeECB2(key, "") == 8)
    local nine = P.Des3EncodeECB2(key, "123456789")
    assert(P.Des3DecodeECB2(key, nine, 16) == "123456789" .. string.rep("\0", 7))
    assert(P.Des3EncodeECB2("short", "x") == nil and P.Des3DecodeECB2(key, "12345678", 8) == nil)
    local ok, err = pcall(P.Des3DecodeECB2, key, nine, 17)
    assert(not ok and err:find("Des3DecodeECB2"), "a length beyond the data raises")
    assert(not pcall(P.Des3DecodeECB2, key, nine, -1))

    assert(P.Base64Encode("hello") == "aGVsbG8=")
    assert(P.Base64Decode("AP8BAA==") == "\0\255\1\0", "bytes come back as they are")
    assert(P.Base64Decode(P.Base64Encode("h\195\169")) == "h\195\169")
    assert(not pcall(P.Base64Decode, "***"))
  )"),
            "");
}

TEST_F(PublicFunctionEncodingsTest, DeviceFactsFilesAndCrashTags) {
  // Fixed addresses keep the answers independent of the machine. Type 0 must give the IPv4 entry
  // listed last, so the order here matters.
  engine::SetInterfaceAddresses(std::vector<engine::InterfaceAddress>{
      {engine::AddressFamily::IPv4, "127.0.0.1"},
      {engine::AddressFamily::IPv4, "192.168.1.20"},  // Wi-Fi
      {engine::AddressFamily::IPv6, "fe80::1"},
      {engine::AddressFamily::IPv4, "10.64.3.7"},  // mobile data, listed last
  });
  engine::SetSupportsIPv6(true);
  const std::filesystem::path root = test::FreshFolder("listing");
  // The search goes into subfolders: three of the four files match *.lua. After sorting, a.lua
  // comes first and the deepest file last, since "deep/c" sorts before "deep/d".
  test::WriteTree(root, {{"a.lua", ""}, {"b.txt", ""}, {"deep/c.lua", ""}, {"deep/deeper/d.lua", ""}});
  // Held here as well as by CrashReporter, so the test can read what the script reported.
  const auto reporter = std::make_shared<engine::RecordingCrashReporter>();
  engine::CrashReporter::SetCurrent(reporter);
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(P.GetIPAddress(0) == "10.64.3.7", "the address found last")
    assert(P.GetIPAddress(1) == "fe80::1" and P.GetIPAddress(7) == "")
    assert(P.GetOfflinePort("h", "1", "a") == "" and #P.GetLuaNeedReloadModule(0, {"x"}) == 0)
    local found = P.GetAllDic(")" +
                  root.string() + R"(", "*.lua")
    table.sort(found)
    assert(#found == 3 and found[1]:find("a.lua$") and found[3]:find("deeper/d.lua$"))
    assert(not pcall(P.GetAllDic, ")" +
                  (root / "missing").string() + R"(", "*"))
    P.SetCrashReportUserId("player-7")
    P.SetCrashReportScene(12)
  )"),
            "");
  EXPECT_EQ(reporter->userId(), "player-7");
  EXPECT_EQ(reporter->scene(), 12);
  // Without IPv6 support type 1 answers nil, although the list still holds an IPv6 entry.
  engine::SetSupportsIPv6(false);
  EXPECT_EQ(Fails("assert(PublicFunction.GetIPAddress(1) == nil)"), "");
  // With no addresses at all, type 0 answers an empty string, not nil.
  engine::SetInterfaceAddresses(std::vector<engine::InterfaceAddress>{});
  EXPECT_EQ(Fails("assert(PublicFunction.GetIPAddress(0) == '')"), "");
  engine::SetInterfaceAddresses(std::nullopt);
  engine::SetSupportsIPv6(std::nullopt);
  engine::CrashReporter::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ormo::script
