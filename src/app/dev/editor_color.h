// Named colours for development drawers and tools, given as 0-255 channels, and a reader of colours packed
// as 0xRRGGBBAA. Constants; any thread.
#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace ormo::app {

// A colour of four 0-255 channels.
constexpr Color EditorRgba(int r, int g, int b, int a) {
  // The divisors are floats because integer division would turn every channel from 0 to 254 into
  // 0. 128 becomes about 0.502. Nothing is clamped, so a channel outside 0-255 gives a value
  // outside 0-1.
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

class EditorColor {
 public:
  static constexpr Color white = EditorRgba(255, 255, 255, 255);
  static constexpr Color red = EditorRgba(255, 0, 0, 255);
  static constexpr Color green = EditorRgba(0, 255, 0, 255);
  static constexpr Color blue = EditorRgba(0, 0, 255, 255);
  static constexpr Color gray = EditorRgba(128, 128, 128, 255);
  static constexpr Color yellow = EditorRgba(255, 255, 0, 255);
  static constexpr Color gold = EditorRgba(255, 215, 0, 255);
  static constexpr Color ivory1 = EditorRgba(255, 255, 240, 255);
  static constexpr Color ivory3 = EditorRgba(205, 205, 193, 255);
  static constexpr Color ivory4 = EditorRgba(139, 139, 131, 255);
  static constexpr Color ivory5 = EditorRgba(41, 36, 33, 255);
  // The same red, green and blue as indianRed and crimsonRed, but with alpha 128, about half
  // opaque.
  static constexpr Color seethroughRed = EditorRgba(176, 23, 31, 128);
  static constexpr Color indianRed = EditorRgba(176, 23, 31, 255);
  static constexpr Color crimsonRed = EditorRgba(176, 23, 31, 255);
  static constexpr Color magentaPurple = EditorRgba(139, 0, 139, 255);
  static constexpr Color tanBrown = EditorRgba(139, 90, 43, 255);
  static constexpr Color royalBlue = EditorRgba(65, 105, 225, 255);
  static constexpr Color seaGreen1 = EditorRgba(84, 255, 159, 255);
  static constexpr Color limegreen = EditorRgba(50, 205, 50, 255);
  static constexpr Color firebrick1 = EditorRgba(255, 48, 48, 255);
  static constexpr Color orange = EditorRgba(255, 165, 0, 255);
  static constexpr Color pink = EditorRgba(255, 192, 203, 255);
};

class EditorColorHelper {
 public:
  // Red in bits 24-31, green 16-23, blue 8-15, alpha 0-7.
  static constexpr Color HexColor(uint32_t hex) {
    // Shifting binds tighter than masking, so each byte is moved down first and then cut to 0-255.
    // 0xFF800040 gives 255, 128, 0 and alpha 64, or about (1, 0.502, 0, 0.251). The alpha byte is
    // required: 0xFF8000 is read as red 0, green 255, blue 128, alpha 0, which is fully
    // transparent.
    return EditorRgba(int(hex >> 24 & 0xFF), int(hex >> 16 & 0xFF), int(hex >> 8 & 0xFF), int(hex & 0xFF));
  }
};

}  // namespace ormo::app
