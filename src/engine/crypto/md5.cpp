/*
 * Computes MD5 digests through the cryptography library's EVP functions. An Md5 owns one digest
 * context: construction creates and initialises it, updates feed it, and finishing reads the
 * result and initialises it again. The free functions run that sequence on a local Md5, over a
 * span or over a file read block by block.
 */
#include "engine/crypto/md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/base/error.h"
#include "engine/crypto/crypto_library.h"

namespace ormo::engine {

struct Md5::State {
  EVP_MD_CTX* context = Crypto().EVP_MD_CTX_new();
  ~State() { Crypto().EVP_MD_CTX_free(context); }
};

Md5::Md5() : state_(std::make_unique<State>()) {
  if (!state_->context) throw Error("out of memory for an MD5 digest");
  Reset();
}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Reset() {
  if (Crypto().EVP_DigestInit_ex(state_->context, Crypto().EVP_md5(), nullptr) != 1)
    throw Error("MD5 is not available");
}

void Md5::Update(const void* data, std::size_t size) {
  // An empty piece skips the library, so a null pointer with size 0 changes nothing.
  if (size && Crypto().EVP_DigestUpdate(state_->context, data, size) != 1) throw Error("MD5 digest failed");
}

void Md5::Update(std::span<const std::uint8_t> bytes) { Update(bytes.data(), bytes.size()); }

std::string Md5::FinishHex() {
  // Sized for the largest digest the library makes; MD5 fills 16 bytes, and only those become the
  // 32 digits.
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned size = 0;
  if (Crypto().EVP_DigestFinal_ex(state_->context, digest.data(), &size) != 1)
    throw Error("MD5 digest failed");
  // A finalised context takes no further data until it is initialised again.
  Reset();
  return HexText(std::span(digest.data(), size));
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.FinishHex();
}

std::string Md5FileHex(const std::filesystem::path& file) {
  constexpr std::size_t kBlock = 1 << 18;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error("cannot open {}: {}", file.string(), std::strerror(errno));
  Md5 md5;
  std::vector<std::uint8_t> block(kBlock);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Kept before close, which may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw Error("cannot read {}: {}", file.string(), std::strerror(error));
    }
    md5.Update(block.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return md5.FinishHex();
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // High half first: 0xA7 gives 'a' (10), then '7'.
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace ormo::engine
