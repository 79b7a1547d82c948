// Conversions between the UTF-8 that strings hold and the UTF-16 units that text positions count. Broken
// input never fails: each byte that starts no valid sequence becomes U+FFFD. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace ormo::engine {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// Number of UTF-16 units of the text, without converting it.
size_t Utf16Length(std::string_view utf8);
// The code point at `i`, joining a surrogate pair; `units` says how many it spans.
char32_t CodePointAt(std::u16string_view text, size_t i, int* units = nullptr);

}  // namespace ormo::engine
