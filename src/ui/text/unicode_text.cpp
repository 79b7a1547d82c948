/*
 * Trims by one white-space test on UTF-16 units, the UTF-8 form converting there and back, and
 * cuts text into lines.
 */
#include "ui/text/unicode_text.h"

#include "engine/text/utf.h"

namespace ormo::ui {

bool IsUnicodeSpace(char16_t u) {
  if ((u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680) return true;
  if (u >= 0x2000 && u <= 0x200A) return true;
  return u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

// The result is a view into the caller's text and must not outlive it; text of nothing but white
// space gives an empty view.
std::u16string_view TrimSpace(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsUnicodeSpace(text[begin])) ++begin;
  while (end > begin && IsUnicodeSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string TrimSpace(std::string_view utf8) {
  const std::u16string units = engine::ToUtf16(utf8);
  return engine::ToUtf8(TrimSpace(std::u16string_view(units)));
}

// There is always at least one piece: an empty text gives one empty line, and "a\n" gives "a" and
// an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace ormo::ui
