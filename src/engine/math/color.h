// Colours with straight alpha: four floats for arithmetic, four bytes for vertices and pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/math.h"

namespace ormo {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common English name such as "red".
  static std::optional<Color> Parse(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Vector4 ToVector() const { return {r, g, b, a}; }

  bool operator==(const Color&) const = default;
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

struct ByteColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  static constexpr ByteColor From(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
  constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

  bool operator==(const ByteColor&) const = default;

 private:
  static constexpr uint8_t Byte(float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); }
};

}  // namespace ormo
