// Base64 text of bytes, in the standard alphabet with '=' padding and no line breaks. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::net {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Nothing when the text is not Base64: a character outside the alphabet, a length that is not a multiple
// of four, or padding anywhere but at the end.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace ormo::net
