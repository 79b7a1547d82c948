// Triple DES for the client. The text pair serves the script API (UTF-8 text in, Base64 out, "" on any
// failure); the byte-array pair encrypts frame bodies and answers nothing after a cryptographic error.
// Des3Ecb keeps one key schedule for many messages, for the frame layer's hot path.
//
// Keys are 24 bytes (three DES keys) or 16 (the first key serves again as the third). A key whose first
// and second, or second and third, DES keys are equal apart from their parity bits is weak and refused:
// it would collapse the cipher into single DES. Static operations may be called from any thread; a
// Des3Ecb is used by one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::net {

class OrmoDes3 {
 public:
  // The cipher-mode numbers the script API passes.
  static constexpr int kModeCBC = 1;
  static constexpr int kModeECB = 2;

  // Never effective: the byte-array pair runs in ECB mode.
  static const std::array<uint8_t, 8> iv;

  static std::string Encrypt3Des(std::string_view aStrString, std::string_view aStrKey, int mode,
                                 std::string_view iv);
  static std::string Decrypt3Des(std::string_view aStrString, std::string_view aStrKey, int mode,
                                 std::string_view iv);

  // The ciphertext of all of data with PKCS7 padding: (size / 8 + 1) * 8 bytes.
  static std::optional<std::vector<uint8_t>> OrmoDes3EncodeECB(std::span<const uint8_t> keym,
                                                               std::span<const uint8_t> data);
  // dataLen bytes: the plaintext of the first dataLen bytes of data, then zeros. Raises when dataLen
  // exceeds the data.
  static std::optional<std::vector<uint8_t>> OrmoDes3DecodeECB(std::span<const uint8_t> key,
                                                               std::span<const uint8_t> data, int dataLen);
};

// Triple DES in ECB mode with PKCS7 padding under one fixed key.
class Des3Ecb {
 public:
  // Raises when the key has the wrong length or is weak.
  explicit Des3Ecb(std::span<const uint8_t> key);
  ~Des3Ecb();
  Des3Ecb(const Des3Ecb&) = delete;
  Des3Ecb& operator=(const Des3Ecb&) = delete;

  // Appends the ciphertext of `plain` to `out`; false after a cryptographic error.
  bool Encrypt(std::span<const uint8_t> plain, std::vector<uint8_t>& out);
  // Replaces `out` with the plaintext; false after a cryptographic error, bad padding included.
  bool Decrypt(std::span<const uint8_t> cipher, std::vector<uint8_t>& out);

 private:
  struct Contexts;
  std::unique_ptr<Contexts> contexts_;
};

}  // namespace ormo::net
