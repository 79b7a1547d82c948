// AES in CBC mode with PKCS7 padding, for the script API's text helpers. The text pair is AES-128: UTF-8 text
// in, Base64 out, the key text's bytes cut or zero-filled to 16. The byte pair takes keys of 16, 24 or 32
// bytes as they are. The IV must be 16 bytes. Unlike the triple-DES helpers these raise every failure (a
// wrong key or IV, text that is not Base64, bad padding) to the caller. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::net {

class OrmoAes {
 public:
  static std::string AesEncrypt(std::string_view str, std::string_view key, std::string_view iv);
  static std::string AesDecrypt(std::string_view str, std::string_view key, std::string_view iv);

  static std::vector<uint8_t> CbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv);
  static std::vector<uint8_t> CbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv);
};

}  // namespace ormo::net
