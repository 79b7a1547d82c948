/*
 * Converts between UTF-8 and UTF-16 and reads single code points. Malformed input does not fail:
 * it becomes U+FFFD and reading goes on. ToUtf16 and Utf16Length share one decoder, so the length
 * always agrees with the converted text.
 */
#include "engine/text/utf.h"

namespace ormo::engine {
namespace {

// Decodes one code point at `i`, moving `i` past it.
char32_t Next(std::string_view s, size_t& i) {
  // char may be signed, which would spoil the shifts and comparisons below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  // A stray continuation byte or a sequence cut off by the end. Errors move on by a single byte,
  // so the loop always advances and a valid character right after is still found.
  if (length == 0 || i + size_t(length) > s.size()) {
    ++i;
    return length == 1 ? lead : 0xFFFD;
  }
  char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (int k = 1; k < length; ++k) {
    if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = code << 6 | (byte(i + size_t(k)) & 0x3F);
  }
  // The smallest code that each length may hold. The bytes C0 80 decode to 0, below 0x80, and are
  // refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += size_t(length);
  return code;
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no sequence gives more units than it has bytes.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t code = Next(utf8, i);
    // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
    if (code >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
  }
  return out;
}

// A surrogate without its partner is written as U+FFFD, because CodePointAt reads it so.
std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size();) {
    int units = 1;
    const char32_t code = CodePointAt(utf16, i, &units);
    i += size_t(units);
    if (code < 0x80) {
      out.push_back(char(code));
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9.
      out.push_back(char(0xC0 | code >> 6));
      out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(char(0xE0 | code >> 12));
      out.push_back(char(0x80 | (code >> 6 & 0x3F)));
      out.push_back(char(0x80 | (code & 0x3F)));
    } else {
      out.push_back(char(0xF0 | code >> 18));
      out.push_back(char(0x80 | (code >> 12 & 0x3F)));
      out.push_back(char(0x80 | (code >> 6 & 0x3F)));
      out.push_back(char(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t length = 0;
  for (size_t i = 0; i < utf8.size();) length += Next(utf8, i) >= 0x10000 ? 2 : 1;
  return length;
}

// Gives 0 past the end. An index on the second half of a pair gives U+FFFD, so a caller who may
// stand there must look at the unit before.
char32_t CodePointAt(std::u16string_view text, size_t i, int* units) {
  if (units) *units = 1;
  if (i >= text.size()) return 0;
  const char16_t unit = text[i];
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF) {
    if (units) *units = 2;
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
  }
  return unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit;
}

}  // namespace ormo::engine
