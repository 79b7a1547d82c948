/*
 * Encrypts and decrypts with AES in CBC mode through the EVP functions of the crypto library. The
 * text pair wraps the ciphertext in Base64 and fits its key to 16 bytes, so it always runs
 * AES-128; the byte pair takes raw data and lets the key's length choose the variant. Both pairs
 * end in Run, which throws on failure.
 */
#include "net/cipher/aes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/base/error.h"
#include "engine/crypto/crypto_library.h"
#include "net/cipher/base64.h"

namespace ormo::net {
namespace {

constexpr size_t kKeySize = 16;
constexpr size_t kBlock = 16;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const EVP_CIPHER* CipherFor(size_t keySize) {
  switch (keySize) {
    case 16:
      return engine::Crypto().EVP_aes_128_cbc();
    case 24:
      return engine::Crypto().EVP_aes_192_cbc();
    case 32:
      return engine::Crypto().EVP_aes_256_cbc();
    default:
      throw Error("an AES key is 16, 24 or 32 bytes, not {}", keySize);
  }
}

std::vector<uint8_t> Run(std::span<const uint8_t> in, std::span<const uint8_t> key,
                         std::span<const uint8_t> iv, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  // The library gets only a pointer to the IV and reads a full block from it, so a shorter one
  // would be read past its end.
  if (iv.size() != kBlock) throw Error("an AES IV is 16 bytes, not {}", iv.size());
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(engine::Crypto().EVP_CIPHER_CTX_free)> context(
      engine::Crypto().EVP_CIPHER_CTX_new(), engine::Crypto().EVP_CIPHER_CTX_free);
  // Encryption pads with 1 to 16 bytes, so one spare block is enough: 20 bytes become 32, and 16
  // also become 32. The resize below cuts the buffer to what was really written.
  std::vector<uint8_t> out(in.size() + kBlock);
  int written = 0;
  int last = 0;
  // The order matters: each call needs the one before it, and the chain stops at the first
  // failure.
  if (!context ||
      engine::Crypto().EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(),
                                         encrypt ? 1 : 0) != 1 ||
      engine::Crypto().EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), int(in.size())) !=
          1 ||
      engine::Crypto().EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
    throw Error("AES {} failed: {}", encrypt ? "encryption" : "decryption",
                encrypt ? "the cipher refused the data" : "the text is not a ciphertext under this key");
  }
  out.resize(size_t(written) + size_t(last));
  return out;
}

// The text pair's key: the text's bytes cut or zero-filled to 16.
std::array<uint8_t, kKeySize> ShortKey(std::string_view key) {
  std::array<uint8_t, kKeySize> full{};
  // A 3-byte key is followed by 13 zeros; of a 20-byte key the last 4 bytes are ignored.
  std::copy_n(key.begin(), std::min(key.size(), kKeySize), full.begin());
  return full;
}

}  // namespace

// Only the key is fitted; the IV goes through as it is and must be exactly 16 bytes.
std::string OrmoAes::AesEncrypt(std::string_view str, std::string_view key, std::string_view iv) {
  return Base64Encode(Run(Bytes(str), ShortKey(key), Bytes(iv), true));
}

std::string OrmoAes::AesDecrypt(std::string_view str, std::string_view key, std::string_view iv) {
  const std::optional<std::vector<uint8_t>> cipher = Base64Decode(str);
  if (!cipher) throw Error("AES decryption: the text is not Base64");
  const std::vector<uint8_t> plain = Run(*cipher, ShortKey(key), Bytes(iv), false);
  return {plain.begin(), plain.end()};
}

std::vector<uint8_t> OrmoAes::CbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv) {
  return Run(plain, key, iv, true);
}

std::vector<uint8_t> OrmoAes::CbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv) {
  return Run(cipher, key, iv, false);
}

}  // namespace ormo::net
