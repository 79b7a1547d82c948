// The scrambled-file wrapper. Format A is the one in use: a 4-byte tag, 579 filler bytes, the payload with
// each byte XOR a key byte, 604 filler bytes. Formats B and C complete the family; nothing reads them today.
//
// Every unwrap hands its input back untouched when the input does not carry the format's tag, so a reader may
// unwrap a file that may be plain. Stateless apart from the filler's random source; any thread may call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ormo::resources {

using Bytes = std::vector<std::uint8_t>;

class QvEncryptDecryptTool {
 public:
  // The default key byte: every wrapped file of the game, and every file the packing tool wraps, uses it.
  static constexpr std::uint8_t Key = 0x6B;
  // A filler argument equal to this asks for random filler.
  static constexpr std::uint8_t Tempbyte = 0xFF;

  static constexpr std::array<std::uint8_t, 4> HeadTag = {0xE2, 0x41, 0x2B, 0x7A};
  static constexpr std::array<std::uint8_t, 4> ABHeadKeys = {0x4B, 0x56, 0x41, 0x42};
  static constexpr std::array<std::uint8_t, 4> ABContentKeys = {0x3D, 0xA7, 0x19, 0xC2};
  static constexpr std::array<std::uint8_t, 4> AssetHeadKeys = {0x55, 0x6E, 0x69, 0x74};

  static constexpr std::size_t kLeadingFiller = 579;
  static constexpr std::size_t kPayloadOffset = 4 + kLeadingFiller;  // 583
  static constexpr std::size_t kTrailingFiller = 604;
  static constexpr std::size_t kOverhead = kPayloadOffset + kTrailingFiller;  // 1187

  // Format A. Input shorter than 4 bytes, or already tagged, comes back unchanged.
  static Bytes Encrypt(Bytes baIn, std::uint8_t filler, std::uint8_t ucKey);
  // Format A. Input shorter than 1187 bytes, or untagged, comes back unchanged.
  static Bytes Decrypt(Bytes baIn, std::uint8_t ucKey);
  static bool IsEncrypted(const Bytes& baIn);

  // Format B: tag, payload XOR key XOR a 4-byte cycle, 4 random bytes.
  static Bytes EncryptAB(Bytes baIn, std::uint8_t key);
  static Bytes DecryptAB(Bytes baIn, std::uint8_t key);

  // Format C: tag, then the payload as it is. Bundle files have the same shape.
  static Bytes EncryptAsset(Bytes baIn);
  static Bytes DecryptAsset(Bytes baIn);
  static bool IsDecryptAsset(const Bytes& baIn);
};

// A random byte for filler, from a generator of the calling thread.
std::uint8_t RandomFillerByte();

}  // namespace ormo::resources
