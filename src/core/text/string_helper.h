// Conversions between text, bytes and hexadecimal, and joining values into one string. Stateless; any
// thread. Malformed input raises ormo::Error.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::core {

class StringHelper {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Text is UTF-8 throughout, so the default encoding and UTF-8 give the same bytes.
  static Bytes ToBytes(std::string_view str);
  static Bytes ToByteArray(std::string_view str);
  static Bytes ToUtf8(std::string_view str);

  // The value of one hexadecimal digit, either case; -1 for any other character.
  static int HexDigit(char c);
  // Two digits a byte, either case; blanks around the digits of a pair are allowed. An odd count fails
  // with "The binary key cannot have an odd number of digits: <input>".
  static Bytes HexToBytes(std::string_view hexString);
  // Lower-case, two digits a byte, no separators.
  static std::string ToHexString(std::span<const std::uint8_t> bytes);
  // Every blank is dropped first; what is left must be an even number of hexadecimal digits.
  static Bytes HexStringToByteArray(std::string_view hexString);

  // Composite formatting: "{0}", "{1,-8}" (width, left-aligned when negative), "{{" and "}}".
  static std::string Fmt(std::string_view text, std::span<const std::string> args);

  // The texts of the values, concatenated in order.
  template <class... Args>
  requires(fmt::is_formattable<Args>::value&&...) static std::string BuildToString(const Args&... args) {
    fmt::memory_buffer out;
    (fmt::format_to(std::back_inserter(out), "{}", args), ...);
    return fmt::to_string(out);
  }
  static std::string BuildToString(std::span<const std::string> args);

  // Each element's text followed by ",": {1, 2, 3} gives "1,2,3,".
  template <class List>
  static std::string ListToString(const List& list) {
    fmt::memory_buffer out;
    for (const auto& element : list) fmt::format_to(std::back_inserter(out), "{},", element);
    return fmt::to_string(out);
  }
};

}  // namespace ormo::core
