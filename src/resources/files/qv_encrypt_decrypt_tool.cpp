/*
 * Wraps and unwraps bytes in three tagged forms: payload XORed with a key between filler, payload
 * XORed with a key and a repeating four-byte pattern, and plain payload behind a tag. The wrapping
 * methods return tagged input, or input under 4 bytes, unchanged; the unwrapping ones return
 * untagged input unchanged. Callers can therefore pass either kind, but must unwrap with the key
 * used for wrapping.
 */
#include "resources/files/qv_encrypt_decrypt_tool.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace ormo::resources {
namespace {

using Tool = QvEncryptDecryptTool;

template <std::size_t N>
bool StartsWith(const Bytes& bytes, const std::array<std::uint8_t, N>& tag) {
  return bytes.size() >= N && std::equal(tag.begin(), tag.end(), bytes.begin());
}

void Fill(std::uint8_t* out, std::size_t count, std::uint8_t filler) {
  // Tempbyte is a request for random bytes, so it cannot itself serve as a constant filler.
  if (filler != Tool::Tempbyte) {
    std::fill_n(out, count, filler);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = RandomFillerByte();
}

// dst[i] = src[i] ^ key for i < count, eight bytes at a time.
void XorCopy(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t key) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  // The product repeats the key in each of the eight bytes, 0x5A becoming 0x5A5A5A5A5A5A5A5A, so
  // byte order does not matter.
  const std::uint64_t wideKey = 0x0101010101010101ULL * key;
  std::size_t i = 0;
  for (; i + kWord <= count; i += kWord) {
    std::uint64_t word;
    // memcpy, since the payload's offset need not be aligned for a 64-bit access.
    std::memcpy(&word, src + i, kWord);
    word ^= wideKey;
    std::memcpy(dst + i, &word, kWord);
  }
  // The rest, at most seven bytes: a count of 20 takes two words and leaves 4.
  for (; i < count; ++i) dst[i] = src[i] ^ key;
}

}  // namespace

std::uint8_t RandomFillerByte() {
  // One generator per thread, seeded at its first use, so threads need no lock.
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(generator));
}

Bytes Tool::Encrypt(Bytes baIn, std::uint8_t filler, std::uint8_t ucKey) {
  if (baIn.size() < 4 || StartsWith(baIn, HeadTag)) return baIn;
  Bytes out(baIn.size() + kOverhead);
  std::copy(HeadTag.begin(), HeadTag.end(), out.begin());
  Fill(out.data() + 4, kLeadingFiller, filler);
  XorCopy(out.data() + kPayloadOffset, baIn.data(), baIn.size(), ucKey);
  Fill(out.data() + kPayloadOffset + baIn.size(), kTrailingFiller, filler);
  return out;
}

Bytes Tool::Decrypt(Bytes baIn, std::uint8_t ucKey) {
  if (!IsEncrypted(baIn)) return baIn;
  Bytes out(baIn.size() - kOverhead);
  XorCopy(out.data(), baIn.data() + kPayloadOffset, out.size(), ucKey);
  return out;
}

// The size test also keeps Decrypt's subtraction from wrapping below zero; input of exactly
// kOverhead bytes unwraps to nothing.
bool Tool::IsEncrypted(const Bytes& baIn) { return baIn.size() >= kOverhead && StartsWith(baIn, HeadTag); }

Bytes Tool::EncryptAB(Bytes baIn, std::uint8_t key) {
  if (baIn.size() < 4 || StartsWith(baIn, ABHeadKeys)) return baIn;
  Bytes out(baIn.size() + 8);
  std::copy(ABHeadKeys.begin(), ABHeadKeys.end(), out.begin());
  // The pattern counts from the payload's start, not the file's: byte 5 uses ABContentKeys[1] and
  // lands at out[9]. DecryptAB must count the same way.
  for (std::size_t i = 0; i < baIn.size(); ++i) out[4 + i] = baIn[i] ^ key ^ ABContentKeys[i % 4];
  Fill(out.data() + 4 + baIn.size(), 4, Tempbyte);
  return out;
}

Bytes Tool::DecryptAB(Bytes baIn, std::uint8_t key) {
  if (baIn.size() < 8 || !StartsWith(baIn, ABHeadKeys)) return baIn;
  Bytes out(baIn.size() - 8);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = baIn[4 + i] ^ key ^ ABContentKeys[i % 4];
  return out;
}

Bytes Tool::EncryptAsset(Bytes baIn) {
  if (baIn.size() <= 3 || StartsWith(baIn, AssetHeadKeys)) return baIn;
  Bytes out(baIn.size() + 4);
  std::copy(AssetHeadKeys.begin(), AssetHeadKeys.end(), out.begin());
  std::copy(baIn.begin(), baIn.end(), out.begin() + 4);
  return out;
}

Bytes Tool::DecryptAsset(Bytes baIn) {
  if (!IsDecryptAsset(baIn)) return baIn;
  return Bytes(baIn.begin() + 4, baIn.end());
}

// True while the tag is still in front, that is, before DecryptAsset has removed it.
bool Tool::IsDecryptAsset(const Bytes& baIn) { return StartsWith(baIn, AssetHeadKeys); }

}  // namespace ormo::resources
