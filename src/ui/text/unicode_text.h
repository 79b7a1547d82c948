// Small Unicode helpers shared by the text widgets and the word filter: white space as the text widgets'
// patterns and trimming understand it (the no-break and ideographic spaces included), trimming, and line
// splitting at line feeds. Pure functions on UTF-16 units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ormo::ui {

bool IsUnicodeSpace(char16_t unit);
std::u16string_view TrimSpace(std::u16string_view text);
std::string TrimSpace(std::string_view utf8);
// The text cut at each line feed; the pieces keep any carriage return.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace ormo::ui
