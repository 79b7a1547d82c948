// Lays text out into quads: one quad of four vertices (upper left, upper right, lower right, lower left)
// and one character entry for every UTF-16 unit that shows, mark-up and spaces included (those have no
// width and no area), so that a unit's index times four is its first vertex. Positions are in pixels of
// the scaled font (divide by the scale factor for canvas units), relative to the pivot of the rectangle
// of `generationExtents`, y up.
//
// Wrapping breaks after spaces and around CJK characters, never at U+00A0, and inside a word only when the
// word alone is too wide. Main thread only; a generator keeps its last result until the next Populate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gpu/gpu_mesh.h"
#include "engine/math/geometry.h"
#include "engine/text/glyph_font.h"
#include "engine/text/rich_text.h"

namespace ormo::engine {

using UIVertex = GpuVertex;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

struct TextGenerationSettings {
  GlyphFont* font = nullptr;
  Color color = kWhite;
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = kStyleNormal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool alignToGlyphs = false;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  Vector2 generationExtents{0};  // canvas units; 0 on an axis: unbounded
  Vector2 pivot{0.5f, 0.5f};

  bool operator==(const TextGenerationSettings&) const = default;
};

struct CharPlacement {
  Vector2 cursorPos{0};  // left edge of the character, at the top of its line
  float charWidth = 0;   // its advance
};

struct LinePlacement {
  int firstChar = 0;
  int height = 0;
  float topY = 0;
  float leading = 0;
};

class TextGenerator {
 public:
  // Lays the text out unless it and the settings are the same as last time (and the font's atlas is
  // unchanged). Answers whether every glyph was placed.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);

  const std::vector<UIVertex>& verts() const { return verts_; }
  const std::vector<CharPlacement>& characters() const { return characters_; }
  const std::vector<LinePlacement>& lines() const { return lines_; }
  int characterCount() const { return int(characters_.size()); }
  int visibleCharacterCount() const { return visible_; }
  int lineCount() const { return int(lines_.size()); }

  // Canvas units: the width of the longest line without wrapping; the height when wrapped to the width of
  // the settings' extents.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

 private:
  struct Line {
    int start = 0, end = 0;  // units [start, end)
    float width = 0;         // without trailing blanks
    float full_width = 0;    // with them
    float ascent = 0, height = 0;
  };
  struct Layout {
    std::vector<float> advance;  // per unit
    std::vector<int> pixel_size;
    std::vector<Line> lines;
    float height = 0;
  };

  void Measure(const std::u16string& units, const RichText& rich, const TextGenerationSettings& settings,
               int font_size, bool wrap, float width_limit, Layout& layout);
  bool Fits(const Layout& layout, const TextGenerationSettings& settings) const;
  void Emit(const std::u16string& units, const RichText& rich, const TextGenerationSettings& settings,
            const Layout& layout);

  std::string text_;
  TextGenerationSettings settings_;
  int font_generation_ = -1;
  bool valid_ = false;

  std::vector<UIVertex> verts_;
  std::vector<CharPlacement> characters_;
  std::vector<LinePlacement> lines_;
  int visible_ = 0;
  Rect extents_;
  int best_fit_size_ = 0;
  Layout layout_;
};

}  // namespace ormo::engine
