// Letter case in names that content, scripts and files spell as they like: shader and node names, file
// extensions, material keys. Only the ASCII letters change case; every other byte stays as it is, so
// UTF-8 text passes through whole. Stateless; any thread.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ormo::engine {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace ormo::engine
