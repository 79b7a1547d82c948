/*
 * Runs triple DES through OpenSSL's EVP interface. The paths share FullKey, which checks and
 * expands the key, NewContext, which prepares a context, and Run, which processes one whole
 * message. A text call builds its context anew, while Des3Ecb keeps two and restarts them for each
 * message. Failures travel inside as CipherError and change form at the public edge: the text pair
 * answers an empty string, the byte pair prints a line and returns nothing, and Des3Ecb throws
 * from its constructor but returns false from Encrypt and Decrypt.
 */
#include "net/cipher/des3.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "engine/base/error.h"
#include "engine/crypto/crypto_library.h"
#include "net/cipher/base64.h"

namespace ormo::net {
namespace {

constexpr size_t kBlock = 8;

// Marks the failures that the static calls turn into an empty answer. Their handlers catch this
// type alone, so another exception, such as bad_alloc, still reaches the caller.
struct CipherError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { engine::Crypto().EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

bool SameDesKey(const uint8_t* a, const uint8_t* b) {
  for (size_t i = 0; i < kBlock; ++i) {
    if ((a[i] & 0xFE) != (b[i] & 0xFE)) return false;  // the low bit of each byte is parity, unused
  }
  return true;
}

// The 24 bytes of the three keys, or a CipherError for a key the cipher must not take.
std::array<uint8_t, 24> FullKey(std::span<const uint8_t> key) {
  if (key.size() != 16 && key.size() != 24) {
    throw CipherError(fmt::format("a triple-DES key is 16 or 24 bytes, not {}", key.size()));
  }
  std::array<uint8_t, 24> full{};
  std::copy(key.begin(), key.end(), full.begin());
  // The two-key form: bytes 0 to 7 come again as bytes 16 to 23. The check below therefore
  // compares neighbours only, since the first and third keys are equal here by design.
  if (key.size() == 16) std::copy(key.begin(), key.begin() + kBlock, full.begin() + 16);
  if (SameDesKey(&full[0], &full[8]) || SameDesKey(&full[8], &full[16])) {
    throw CipherError("the triple-DES key is weak: two neighbouring DES keys in it are equal");
  }
  return full;
}

// Takes the oldest queued error, then empties the queue so that a later failure on this thread
// does not report a leftover. Code 0 means nothing was queued, as after Des3Ecb::Decrypt turns
// down a length.
std::string OpenSslError() {
  const unsigned long code = engine::Crypto().ERR_get_error();
  engine::Crypto().ERR_clear_error();
  if (!code) return "the cipher refused the data";
  char text[256];
  engine::Crypto().ERR_error_string_n(code, text, sizeof text);
  return text;
}

// Leaves EVP's default PKCS7 padding on. The iv may be null for ECB, which takes none. If the init
// fails, the unique_ptr frees the context as the exception leaves.
Context NewContext(const EVP_CIPHER* cipher, const uint8_t* key, const uint8_t* iv, bool encrypt) {
  Context context(engine::Crypto().EVP_CIPHER_CTX_new());
  if (!context ||
      engine::Crypto().EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1) {
    throw CipherError(OpenSslError());
  }
  return context;
}

// Runs one whole message through an initialised context. Replaces `out` from `offset` on.
bool Run(EVP_CIPHER_CTX* context, std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t offset) {
  // Room for the most that EVP writes, the input plus one block. Encrypting 16 bytes gives 16 from
  // Update and 8 of padding from Final, 24 in all; a shorter result is trimmed at the end.
  out.resize(offset + in.size() + kBlock);
  int written = 0;
  int last = 0;
  if (engine::Crypto().EVP_CipherUpdate(context, out.data() + offset, &written, in.data(), int(in.size())) !=
          1 ||
      engine::Crypto().EVP_CipherFinal_ex(context, out.data() + offset + written, &last) != 1) {
    // Drops partial output but keeps what stood before offset.
    out.resize(offset);
    return false;
  }
  out.resize(offset + size_t(written) + size_t(last));
  return true;
}

const EVP_CIPHER* DesCipher(int mode) {
  if (mode == OrmoDes3::kModeECB) return engine::Crypto().EVP_des_ede3_ecb();
  if (mode == OrmoDes3::kModeCBC) return engine::Crypto().EVP_des_ede3_cbc();
  throw CipherError(fmt::format("cipher mode {} is neither CBC (1) nor ECB (2)", mode));
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The text pair: the whole operation, throwing CipherError on any failure.
std::vector<uint8_t> RunText(std::span<const uint8_t> in, std::string_view key, int mode, std::string_view iv,
                             bool encrypt) {
  const std::array<uint8_t, 24> full = FullKey(Bytes(key));
  const EVP_CIPHER* cipher = DesCipher(mode);
  // EVP reads the IV through a bare pointer, with no length, so the size has to be checked before
  // NewContext.
  if (mode == OrmoDes3::kModeCBC && iv.size() != kBlock) {
    throw CipherError(fmt::format("a triple-DES IV is 8 bytes, not {}", iv.size()));
  }
  Context context =
      NewContext(cipher, full.data(), mode == OrmoDes3::kModeCBC ? Bytes(iv).data() : nullptr, encrypt);
  std::vector<uint8_t> out;
  if (!Run(context.get(), in, out, 0)) throw CipherError(OpenSslError());
  return out;
}

void ReportCryptographicError(const std::exception& error) {
  std::printf("A Cryptographic error occurred: %s\n", error.what());
  std::fflush(stdout);
}

}  // namespace

const std::array<uint8_t, 8> OrmoDes3::iv = {0x4F, 0x52, 0x4D, 0x4F, 0x2D, 0x49, 0x56, 0x38};

std::string OrmoDes3::Encrypt3Des(std::string_view aStrString, std::string_view aStrKey, int mode,
                                  std::string_view iv) {
  try {
    return Base64Encode(RunText(Bytes(aStrString), aStrKey, mode, iv, true));
  } catch (const CipherError&) {
    return "";
  }
}

std::string OrmoDes3::Decrypt3Des(std::string_view aStrString, std::string_view aStrKey, int mode,
                                  std::string_view iv) {
  try {
    const std::optional<std::vector<uint8_t>> cipher = Base64Decode(aStrString);
    if (!cipher) return "";
    const std::vector<uint8_t> plain = RunText(*cipher, aStrKey, mode, iv, false);
    return {plain.begin(), plain.end()};
  } catch (const CipherError&) {
    return "";
  }
}

std::optional<std::vector<uint8_t>> OrmoDes3::OrmoDes3EncodeECB(std::span<const uint8_t> keym,
                                                                std::span<const uint8_t> data) {
  try {
    Des3Ecb cipher(keym);
    std::vector<uint8_t> out;
    if (!cipher.Encrypt(data, out)) throw CipherError(OpenSslError());
    return out;
  } catch (const CipherError& error) {
    ReportCryptographicError(error);
    return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> OrmoDes3::OrmoDes3DecodeECB(std::span<const uint8_t> key,
                                                                std::span<const uint8_t> data, int dataLen) {
  // Stands outside the try, so a wrong length reaches the caller as an Error and not as the
  // nullopt of a cipher failure. It must come before data.first, whose bound is a precondition.
  if (dataLen < 0 || size_t(dataLen) > data.size()) {
    throw Error("OrmoDes3DecodeECB: {} bytes asked of {}", dataLen, data.size());
  }
  try {
    Des3Ecb cipher(key);
    std::vector<uint8_t> plain;
    if (!cipher.Decrypt(data.first(size_t(dataLen)), plain)) throw CipherError(OpenSslError());
    // For example, 16 bytes of ciphertext holding 11 bytes of text give plain a size of 11, and
    // this brings it back to 16.
    plain.resize(size_t(dataLen));  // PKCS7 took 1 to 8 bytes off: zeros stand in their place
    return plain;
  } catch (const CipherError& error) {
    ReportCryptographicError(error);
    return std::nullopt;
  }
}

// One context for each direction, so that encrypting and decrypting can alternate without either
// key schedule being made again.
struct Des3Ecb::Contexts {
  Context encrypt;
  Context decrypt;
};

// FullKey throws before a context exists. EVP expands the key into the context, so the local copy
// need not outlive the constructor.
Des3Ecb::Des3Ecb(std::span<const uint8_t> key) {
  const std::array<uint8_t, 24> full = FullKey(key);
  contexts_ = std::make_unique<Contexts>(
      Contexts{NewContext(engine::Crypto().EVP_des_ede3_ecb(), full.data(), nullptr, true),
               NewContext(engine::Crypto().EVP_des_ede3_ecb(), full.data(), nullptr, false)});
}

// Defined here because unique_ptr needs the complete Contexts type to delete it.
Des3Ecb::~Des3Ecb() = default;

bool Des3Ecb::Encrypt(std::span<const uint8_t> plain, std::vector<uint8_t>& out) {
  // A null cipher and key start a new message under the key schedule already made.
  if (engine::Crypto().EVP_CipherInit_ex(contexts_->encrypt.get(), nullptr, nullptr, nullptr, nullptr, 1) !=
      1)
    return false;
  // Starting at out.size() keeps what the caller has already written, such as a frame head.
  return Run(contexts_->encrypt.get(), plain, out, out.size());
}

bool Des3Ecb::Decrypt(std::span<const uint8_t> cipher, std::vector<uint8_t>& out) {
  // PKCS7 ciphertext is at least one block and always whole blocks. Clearing the error queue makes
  // a following OpenSslError give its general text and not an older, unrelated error.
  if (cipher.empty() || cipher.size() % kBlock != 0) {
    engine::Crypto().ERR_clear_error();
    return false;
  }
  if (engine::Crypto().EVP_CipherInit_ex(contexts_->decrypt.get(), nullptr, nullptr, nullptr, nullptr, 0) !=
      1)
    return false;
  return Run(contexts_->decrypt.get(), cipher, out, 0);
}

}  // namespace ormo::net
