#include "core/text/string_helper.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/error.h"

namespace ormo::core {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One byte from the digits of `pair`; blanks before or after the digits are allowed.
std::uint8_t ParsePair(std::string_view pair, bool allow_blanks) {
  if (allow_blanks) {
    while (!pair.empty() && IsBlank(pair.front())) pair.remove_prefix(1);
    while (!pair.empty() && IsBlank(pair.back())) pair.remove_suffix(1);
  }
  if (pair.empty()) throw Error("'{}' is not a hexadecimal number", pair);
  int value = 0;
  for (const char c : pair) {
    const int digit = StringHelper::HexDigit(c);
    if (digit < 0) throw Error("'{}' is not a hexadecimal number", pair);
    value = value * 16 + digit;
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

int StringHelper::HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

StringHelper::Bytes StringHelper::ToBytes(std::string_view str) { return {str.begin(), str.end()}; }
StringHelper::Bytes StringHelper::ToByteArray(std::string_view str) { return ToBytes(str); }
StringHelper::Bytes StringHelper::ToUtf8(std::string_view str) { return ToBytes(str); }

StringHelper::Bytes StringHelper::HexToBytes(std::string_view hexString) {
  if (hexString.size() % 2 != 0)
    throw Error("The binary key cannot have an odd number of digits: {}", hexString);
  Bytes bytes(hexString.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = ParsePair(hexString.substr(2 * i, 2), true);
  return bytes;
}

std::string StringHelper::ToHexString(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

StringHelper::Bytes StringHelper::HexStringToByteArray(std::string_view hexString) {
  std::string digits;
  digits.reserve(hexString.size());
  for (const char c : hexString) {
    if (c != ' ') digits += c;
  }
  if (digits.size() % 2 != 0) throw Error("'{}' has an odd number of hexadecimal digits", hexString);
  Bytes bytes(digits.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = ParsePair(std::string_view(digits).substr(2 * i, 2), false);
  return bytes;
}

std::string StringHelper::Fmt(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      throw Error("'{}' has an unmatched '}}' at {}", text, i);
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) throw Error("'{}' has an unmatched '{{' at {}", text, i);
    std::string_view item = text.substr(i + 1, close - i - 1);
    if (const auto colon = item.find(':'); colon != std::string_view::npos) item = item.substr(0, colon);
    std::string_view width_text;
    if (const auto comma = item.find(','); comma != std::string_view::npos) {
      width_text = item.substr(comma + 1);
      item = item.substr(0, comma);
    }
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), index);
    if (error != std::errc() || end != item.data() + item.size() || index >= args.size()) {
      throw Error("'{}' refers to argument '{}', but there are {} arguments", text, item, args.size());
    }
    int width = 0;
    if (!width_text.empty()) {
      while (!width_text.empty() && width_text.front() == ' ') width_text.remove_prefix(1);
      const auto [wend, werror] =
          std::from_chars(width_text.data(), width_text.data() + width_text.size(), width);
      if (werror != std::errc() || wend != width_text.data() + width_text.size()) {
        throw Error("'{}' has an invalid width '{}'", text, width_text);
      }
    }
    const std::string& value = args[index];
    const std::size_t pad = static_cast<std::size_t>(std::abs(width)) > value.size()
                                ? static_cast<std::size_t>(std::abs(width)) - value.size()
                                : 0;
    if (width > 0) out.append(pad, ' ');
    out += value;
    if (width < 0) out.append(pad, ' ');
    i = close;
  }
  return out;
}

std::string StringHelper::BuildToString(std::span<const std::string> args) {
  std::size_t size = 0;
  for (const std::string& arg : args) size += arg.size();
  std::string out;
  out.reserve(size);
  for (const std::string& arg : args) out += arg;
  return out;
}

}  // namespace ormo::core
