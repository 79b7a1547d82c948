/*
 * Parses colour text by first swapping a known name for its hex digits, so that names and hex
 * share one path.
 */
#include "engine/math/color.h"

#include <charconv>
#include <utility>

namespace ormo {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"black", "#000"},     {"blue", "#00f"},     {"brown", "#a52a2a"},  {"cyan", "#0ff"},
    {"gray", "#808080"},   {"green", "#008000"}, {"grey", "#808080"},   {"lime", "#0f0"},
    {"magenta", "#f0f"},   {"navy", "#000080"},  {"orange", "#ffa500"}, {"purple", "#800080"},
    {"silver", "#c0c0c0"}, {"red", "#f00"},      {"white", "#fff"},     {"yellow", "#ff0"},
};

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  for (const auto& [name, digits] : kNamedColors) {
    // Names match exactly, in lower case. The replacement starts with '#', so no later name can
    // match it.
    if (text == name) text = digits;
  }
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);

  // Five digits select width 2 and then fail the length test, as does an empty rest with width 1.
  const size_t width = text.size() <= 4 ? 1 : 2;
  if (text.size() != 3 * width && text.size() != 4 * width) return std::nullopt;
  float channels[] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / width; ++i) {
    const char* digits = text.data() + i * width;
    unsigned value = 0;
    // Parsing must consume every digit: "1g" stops after the 1 and is refused.
    if (std::from_chars(digits, digits + width, value, 16).ptr != digits + width) return std::nullopt;
    // One digit equals that digit doubled: 8 / 15 is the same as 0x88 / 255.
    channels[i] = value / (width == 1 ? 15.f : 255.f);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace ormo
