// PublicFunction: the clock, MD5, AES and triple-DES wrappers, and Base64.
#include <chrono>
#include <cstdint>
#include <span>

#include "core/logger.h"
#include "core/text/string_helper.h"
#include "engine/base/error.h"
#include "engine/crypto/md5.h"
#include "engine/text/utf.h"
#include "net/cipher/aes.h"
#include "net/cipher/base64.h"
#include "net/cipher/des3.h"
#include "resources/files/file_util.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// The text operations run in ECB mode, which takes no IV; the argument is there for the CBC mode.
constexpr std::string_view kUnusedIv = "01234567";
// Counted in code points, not bytes: a key of 32 ASCII characters yields 16 bytes, one of 32
// three-byte characters yields 48.
constexpr size_t kIvCharacters = 16;

// The span points into the text's own memory, so it is valid only as long as that text lives.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The IV of the hexadecimal pair: the UTF-8 bytes of the key's first 16 characters.
std::string IvOf(std::string_view key) {
  const std::u16string units = engine::ToUtf16(key);
  size_t end = 0;
  // Advancing by whole code points keeps a surrogate pair from being cut in half. A key shorter
  // than the limit ends the loop early and is used whole, so a five-character key gives an IV of
  // just those five.
  for (size_t characters = 0; end < units.size() && characters < kIvCharacters; ++characters) {
    int width = 1;
    engine::CodePointAt(units, end, &width);
    end += static_cast<size_t>(width);
  }
  return engine::ToUtf8(std::u16string_view(units).substr(0, end));
}

// One hasher serves every MD5 call, so each Update has to be followed by FinishHex before the next
// text; otherwise the bytes of two texts would run together in one digest.
engine::Md5& SharedHasher() {
  static engine::Md5 hasher;  // main thread only, like every member
  return hasher;
}

}  // namespace

// Milliseconds since the Unix epoch, with a fraction. The system clock can be set forwards or
// backwards, so the difference of two readings is not a dependable duration.
double PublicFunction::GetTime() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count();
}

std::string PublicFunction::MD5(std::string_view source) {
  engine::Md5& hasher = SharedHasher();
  hasher.Update(source.data(), source.size());
  return hasher.FinishHex();
}

std::string PublicFunction::MD5File(std::string_view file) { return resources::FileUtil::MD5File(file); }

// CBC encryption returned as hexadecimal text. The IV is derived from the key and not stored in
// the result, so AESDecrypt needs only the same key. Null and empty input both give nullopt,
// before the key is looked at.
std::optional<std::string> PublicFunction::AESEncrypt(std::optional<std::string> str, std::string_view key) {
  if (!str || str->empty()) return std::nullopt;
  const std::string iv = IvOf(key);
  return core::StringHelper::ToHexString(net::OrmoAes::CbcEncrypt(Bytes(*str), Bytes(key), Bytes(iv)));
}

std::optional<std::string> PublicFunction::AESDecrypt(std::optional<std::string> str, std::string_view key) {
  if (!str || str->empty()) return std::nullopt;
  try {
    // This must be the same derivation as in AESEncrypt; changing IvOf or kIvCharacters would
    // leave text encrypted earlier unreadable.
    const std::string iv = IvOf(key);
    const std::vector<uint8_t> plain =
        net::OrmoAes::CbcDecrypt(core::StringHelper::HexStringToByteArray(*str), Bytes(key), Bytes(iv));
    return std::string(plain.begin(), plain.end());
  } catch (const std::exception&) {
    // Malformed hexadecimal and cipher failures that throw both land here. The caller gets the
    // same nullopt as for empty input, so only the log tells the two apart.
    core::Logger::LogSys("[LogSys] Decrypt Error\uFF1A" + *str);
    return std::nullopt;
  }
}

// Scripts pass the key first, whereas the cipher takes the data first. All the arguments are
// string views, so the compiler would not notice a swap.
std::string PublicFunction::AESEncodeECB(std::string_view key, std::string_view data, std::string_view iv) {
  return net::OrmoAes::AesEncrypt(data, key, iv);
}

std::string PublicFunction::AESDecodeECB(std::string_view key, std::string_view data, std::string_view iv) {
  return net::OrmoAes::AesDecrypt(data, key, iv);
}

// The order of key and data is swapped here too, and Des3DecodeECB has to use the same mode to
// read the result back.
std::string PublicFunction::Des3EncodeECB(std::string_view key, std::string_view data) {
  return net::OrmoDes3::Encrypt3Des(data, key, net::OrmoDes3::kModeECB, kUnusedIv);
}

std::string PublicFunction::Des3DecodeECB(std::string_view key, std::string_view data) {
  return net::OrmoDes3::Decrypt3Des(data, key, net::OrmoDes3::kModeECB, kUnusedIv);
}

// Works on raw bytes and, unlike the text variant, keeps key before data in the inner call; an
// empty optional from the cipher reaches the caller unchanged.
std::optional<std::vector<uint8_t>> PublicFunction::Des3EncodeECB2(const std::vector<uint8_t>& key,
                                                                   const std::vector<uint8_t>& data) {
  return net::OrmoDes3::OrmoDes3EncodeECB(key, data);
}

std::optional<std::vector<uint8_t>> PublicFunction::Des3DecodeECB2(const std::vector<uint8_t>& key,
                                                                   const std::vector<uint8_t>& data,
                                                                   int dataLen) {
  return net::OrmoDes3::OrmoDes3DecodeECB(key, data, dataLen);
}

std::string PublicFunction::Base64Encode(std::string_view str) { return net::Base64Encode(Bytes(str)); }

std::string PublicFunction::Base64Decode(std::string_view str) {
  const std::optional<std::vector<uint8_t>> bytes = net::Base64Decode(str);
  // Invalid input throws here, unlike AESDecrypt, which turns failures into nullopt.
  if (!bytes) throw Error("the text is not Base64");
  // Copied by length, so decoded zero bytes survive; the result need not be readable text.
  return {bytes->begin(), bytes->end()};
}

}  // namespace ormo::script
