// AES-128 in CBC mode with PKCS7 padding, for the script API's text helpers: UTF-8 text in, Base64 out.
// The key text's bytes are cut or zero-filled to 16; the IV text must be 16 bytes. Unlike the triple-DES
// helpers these raise every failure (a wrong IV, text that is not Base64, bad padding) to the caller.
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace ormo::net {

class OrmoAes {
 public:
  static std::string AesEncrypt(std::string_view str, std::string_view key, std::string_view iv);
  static std::string AesDecrypt(std::string_view str, std::string_view key, std::string_view iv);
};

}  // namespace ormo::net
