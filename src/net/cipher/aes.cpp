#include "net/cipher/aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/base/error.h"
#include "net/cipher/base64.h"

namespace ormo::net {
namespace {

constexpr size_t kKeySize = 16;
constexpr size_t kBlock = 16;

std::vector<uint8_t> Run(std::span<const uint8_t> in, std::string_view key, std::string_view iv,
                         bool encrypt) {
  if (iv.size() != kBlock) throw Error("an AES IV is 16 bytes, not {}", iv.size());
  std::array<uint8_t, kKeySize> fullKey{};
  std::copy_n(key.begin(), std::min(key.size(), kKeySize), fullKey.begin());

  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
  std::vector<uint8_t> out(in.size() + kBlock);
  int written = 0;
  int last = 0;
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, fullKey.data(),
                        reinterpret_cast<const uint8_t*>(iv.data()), encrypt ? 1 : 0) != 1 ||
      EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), int(in.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
    throw Error("AES {} failed: {}", encrypt ? "encryption" : "decryption",
                encrypt ? "the cipher refused the data" : "the text is not a ciphertext under this key");
  }
  out.resize(size_t(written) + size_t(last));
  return out;
}

}  // namespace

std::string OrmoAes::AesEncrypt(std::string_view str, std::string_view key, std::string_view iv) {
  return Base64Encode(Run({reinterpret_cast<const uint8_t*>(str.data()), str.size()}, key, iv, true));
}

std::string OrmoAes::AesDecrypt(std::string_view str, std::string_view key, std::string_view iv) {
  const std::optional<std::vector<uint8_t>> cipher = Base64Decode(str);
  if (!cipher) throw Error("AES decryption: the text is not Base64");
  const std::vector<uint8_t> plain = Run(*cipher, key, iv, false);
  return {plain.begin(), plain.end()};
}

}  // namespace ormo::net
