// Rich-text mark-up, read in one pass: <b>, <i>, <size=N>, <color=#RRGGBB or name>, <material=N> with their
// closing tags, and the self-closing <quad name=value .../>, which reserves room for a picture. A tag that
// does not parse, or a closing tag with nothing open, is plain text. Chat text comes from other players:
// the scan is linear, since a tag is looked for only within a bounded distance of its "<". Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace ormo::engine {

struct RichQuad {
  float size = 0;               // 0: the font size
  float width = 1, height = 1;  // the picture's proportions: it advances size x width / height
  float x = 0, y = 0;           // its corner in its texture, in texture coordinates
  float uv_width = 1, uv_height = 1;
  int material = 0;
};

// What holds for one UTF-16 unit of the text.
struct RichStyle {
  bool tag = false;  // part of mark-up: laid out with no width
  bool bold = false, italic = false;
  int size = 0;  // 0: the size of the settings
  std::optional<Color> color;
  int quad = -1;  // index into RichText::quads, on the first unit of a quad tag
};

struct RichText {
  std::vector<RichStyle> styles;  // one per unit
  std::vector<RichQuad> quads;
};

RichText ParseRichText(std::u16string_view text, bool rich);

}  // namespace ormo::engine
