/*
 * Converts bytes to Base64 text and back, three bytes against four characters, by way of a 24-bit
 * group held in a uint32. Both directions rest on one alphabet: the decoder's 256-entry table is
 * computed from it at compile time. Neither keeps state between calls.
 */
#include "net/cipher/base64.h"

#include <array>

namespace ormo::net {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotBase64 = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  table.fill(kNotBase64);
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<uint8_t>(kAlphabet[i])] = int8_t(i);
  return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, padding included.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 63];
  }
  const size_t left = bytes.size() - i;
  if (left > 0) {
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (left == 2) group |= uint32_t(bytes[i + 1]) << 8;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  const size_t digits = text.size() - padding;
  for (size_t i = 0; i < digits; ++i) {
    // '=' has no value in the table, so one standing before the counted padding is turned down
    // like any foreign character.
    const int8_t value = kDecode[static_cast<uint8_t>(text[i])];
    if (value == kNotBase64) return std::nullopt;
    group = group << 6 | uint32_t(value);
    if (i % 4 == 3) {
      bytes.push_back(uint8_t(group >> 16));
      bytes.push_back(uint8_t(group >> 8));
      bytes.push_back(uint8_t(group));
      group = 0;
    }
  }
  if (padding == 1) {
    // Three digits hold 18 bits; the shift puts them where a full group has them, so the top two
    // bytes are the data. With two digits the shift is 12 and one byte comes out.
    group <<= 6;
    bytes.push_back(uint8_t(group >> 16));
    bytes.push_back(uint8_t(group >> 8));
  } else if (padding == 2) {
    group <<= 12;
    bytes.push_back(uint8_t(group >> 16));
  }
  return bytes;
}

}  // namespace ormo::net
