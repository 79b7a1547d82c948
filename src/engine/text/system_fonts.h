// Fonts installed on the machine, for fallback glyphs and for development runs without content fonts.
// Looked up by file name below the usual font folders. Any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/typeface.h"

namespace ormo::engine {

// The full path of the first file of that name below the system's font folders, if any.
std::optional<std::string> FindSystemFont(std::string_view file_name);
// Null when the file is not there or is not a font.
std::unique_ptr<Typeface> LoadSystemTypeface(std::string_view file_name);

// The files that a default font is made of, Latin first, then CJK and Hangul.
inline constexpr std::string_view kDefaultLatinFont = "DejaVuSans.ttf";
inline constexpr std::string_view kDefaultCjkFont = "wqy-microhei.ttc";

}  // namespace ormo::engine
