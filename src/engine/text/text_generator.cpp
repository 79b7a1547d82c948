/*
 * Lays text out in two passes: Measure finds each unit's advance and breaks the lines, then Emit
 * places the lines in the rectangle and writes vertices. Populate runs both, searches for a
 * best-fit size when asked, and starts over if the font's atlas was reset on the way. The
 * preferred-size queries run Measure alone on a layout of their own and leave the stored result as
 * it is. Text, styles, advances and pixel sizes share one index, the UTF-16 unit, and both passes
 * work in scaled pixels.
 */
#include "engine/text/text_generator.h"

#include <cmath>

#include "engine/text/utf.h"

namespace ormo::engine {
namespace {

bool IsBreakingSpace(char16_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Line ends count as blank so that trimming from a line's end gets past the newline to the spaces
// before it.
bool IsBlank(char16_t c) { return IsBreakingSpace(c) || c == '\n' || c == '\r'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Mark-up only adds bits, so it cannot switch off a bold or italic set for the whole text. Measure
// and Emit both ask here, which keeps the measured and the drawn glyph the same.
FontStyle StyleOf(const TextGenerationSettings& settings, const RichStyle& style) {
  int bits = settings.fontStyle;
  if (style.bold) bits |= kStyleBold;
  if (style.italic) bits |= kStyleItalic;
  return FontStyle(bits);
}

// Some slack, so that a line exactly as wide as its box is not wrapped by rounding.
constexpr float kFitSlack = 0.5f;

}  // namespace

// Fills the advances first, then breaks lines greedily from them. The font size is a parameter of
// its own so that best fit can try sizes; units inside a size tag keep the tag's size whatever is
// tried.
void TextGenerator::Measure(const std::u16string& units, const RichText& rich,
                            const TextGenerationSettings& settings, int font_size, bool wrap,
                            float width_limit, Layout& layout) {
  const size_t n = units.size();
  const float scale = std::max(settings.scaleFactor, 1e-4f);
  GlyphFont* font = settings.font;
  layout.advance.assign(n, 0);
  layout.pixel_size.assign(n, 0);
  layout.lines.clear();
  layout.height = 0;
  for (size_t i = 0; i < n; ++i) {
    const RichStyle& style = rich.styles[i];
    const int size = style.size > 0 ? style.size : font_size;
    // Size 14 at scale 1.5 gives 21 pixels. The floor of 1 covers tiny scales.
    const int pixels = std::max(1, int(std::lround(float(size) * scale)));
    layout.pixel_size[i] = pixels;
    if (style.tag) {
      if (style.quad >= 0) {
        const RichQuad& quad = rich.quads[size_t(style.quad)];
        // A quad of size 20, width 2 and height 1 at scale 1.5 has an edge of 30 and an advance of
        // 60.
        const float edge = (quad.size > 0 ? quad.size : float(size)) * scale;
        layout.advance[i] = edge * quad.width / quad.height;
      }
      continue;
    }
    // The second half of a surrogate pair keeps advance 0, since the first half already carries
    // the whole character's width.
    if (IsLowSurrogate(units[i]) && i > 0 && CodePointAt(units, i - 1) >= 0x10000) continue;
    const char32_t code = CodePointAt(units, i);
    if (code == '\n' || code == '\r') continue;
    layout.advance[i] = font && font->has_faces()
                            ? font->GetGlyph(code, pixels, StyleOf(settings, style)).advance
                            : GlyphFont::FixedAdvance(code, float(pixels));
  }

  // Closes the line [start, end), a newline included. Its height comes from the largest unit
  // outside mark-up; a newline has a pixel size too, so a blank line within a size tag is as tall
  // as that size.
  const auto push = [&](int start, int end) {
    Line line{start, end};
    int largest = 0;
    for (int i = start; i < end; ++i) {
      line.full_width += layout.advance[size_t(i)];
      if (!rich.styles[size_t(i)].tag) largest = std::max(largest, layout.pixel_size[size_t(i)]);
    }
    line.width = line.full_width;
    for (int i = end - 1; i >= start && IsBlank(units[size_t(i)]); --i)
      line.width -= layout.advance[size_t(i)];
    // No unit outside mark-up, as in empty text: the line still gets the height of the base size.
    if (largest == 0) largest = std::max(1, int(std::lround(float(font_size) * scale)));
    const TypefaceMetrics metrics = font ? font->Metrics(largest) : GlyphFont::FixedMetrics(largest);
    line.ascent = metrics.ascender;
    line.height = metrics.line_height * settings.lineSpacing;
    layout.height += line.height;
    layout.lines.push_back(line);
  };

  // last_break is the unit at which a next line could start, or -1; pen is the width since
  // line_start.
  int line_start = 0, last_break = -1;
  float pen = 0;
  for (int i = 0; i < int(n); ++i) {
    const char16_t c = units[size_t(i)];
    if (c == '\n') {
      push(line_start, i + 1);
      line_start = i + 1;
      pen = 0;
      last_break = -1;
      continue;
    }
    const float advance = layout.advance[size_t(i)];
    const bool wide = GlyphFont::IsWide(CodePointAt(units, size_t(i)));
    // Units without width and breaking spaces may hang over the edge. The last condition gives
    // every line at least one unit, so a box narrower than one character cannot stall the loop.
    // With advances of 10 and a limit of 50, "aaa bbbb" overflows at the second b; the break after
    // the space makes the lines "aaa " and "bbbb".
    if (wrap && advance > 0 && !IsBreakingSpace(c) && pen + advance > width_limit + kFitSlack &&
        i > line_start) {
      const int at = last_break > line_start ? last_break : i;
      push(line_start, at);
      line_start = at;
      pen = 0;
      // The units between the break and here move to the new line, so their widths are counted
      // again.
      for (int k = at; k < i; ++k) pen += layout.advance[size_t(k)];
      last_break = -1;
    }
    // A wide character allows a break on both sides: before it here, after it below.
    if (wide && i > line_start) last_break = i;
    pen += advance;
    if (IsBreakingSpace(c) || wide) last_break = i + 1;
  }
  // Runs for empty text and after a final newline as well, so there is at least one line and "a\n"
  // has two.
  push(line_start, int(n));
}

// Compares widths without trailing blanks. An axis with extent 0 is not tested.
bool TextGenerator::Fits(const Layout& layout, const TextGenerationSettings& settings) const {
  const float scale = std::max(settings.scaleFactor, 1e-4f);
  if (settings.generationExtents.y > 0 && layout.height > settings.generationExtents.y * scale + kFitSlack)
    return false;
  if (settings.generationExtents.x > 0)
    for (const Line& line : layout.lines)
      if (line.width > settings.generationExtents.x * scale + kFitSlack) return false;
  return true;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  GlyphFont* font = settings.font;
  // The stored texture coordinates belong to one generation of the font, so a new generation
  // forces a new layout even for equal text.
  if (valid_ && text == text_ && settings == settings_ && (!font || font->generation() == font_generation_))
    return true;
  text_ = text;
  settings_ = settings;
  const std::u16string units = ToUtf16(text);
  const RichText rich = ParseRichText(units, settings.richText);
  const float scale = std::max(settings.scaleFactor, 1e-4f);
  // Without a width the limit would be 0 and break after each visible character, so wrapping needs
  // a positive extent.
  const bool wrap =
      settings.horizontalOverflow == HorizontalWrapMode::Wrap && settings.generationExtents.x > 0;
  const float width_limit = settings.generationExtents.x * scale;

  // A layout that fills the atlas empties it and invalidates the glyphs placed before: lay out again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (font) font->BeginLayout();
    best_fit_size_ = settings.fontSize;
    if (settings.bestFit) {
      int low = std::max(1, settings.bestFitMinSize), high = std::max(low, settings.bestFitMaxSize);
      // Stays the answer when no size fits.
      best_fit_size_ = low;
      // Binary search for the largest size that fits. From 10 to 40 it tries 25; if that fits, 33
      // is next, and if that does not, 29.
      while (low <= high) {
        const int middle = low + (high - low) / 2;  // sizes may reach the int's end: no sum, no step past it
        Measure(units, rich, settings, middle, wrap, width_limit, layout_);
        if (Fits(layout_, settings)) {
          best_fit_size_ = middle;
          if (middle == high) break;
          low = middle + 1;
        } else {
          high = middle - 1;
        }
      }
    }
    // The search may have ended on a size that did not fit, so the chosen one is measured again.
    Measure(units, rich, settings, best_fit_size_, wrap, width_limit, layout_);
    Emit(units, rich, settings, layout_);
    if (!font || !font->LayoutInvalidated()) break;
  }
  // Read after the loop, because the layout itself can change the generation.
  font_generation_ = font ? font->generation() : -1;
  valid_ = true;
  return true;
}

void TextGenerator::Emit(const std::u16string& units, const RichText& rich,
                         const TextGenerationSettings& settings, const Layout& layout) {
  verts_.clear();
  characters_.clear();
  lines_.clear();
  const float scale = std::max(settings.scaleFactor, 1e-4f);
  const float w = settings.generationExtents.x * scale, h = settings.generationExtents.y * scale;
  // The pivot is the origin: a width of 200 with pivot 0.5 puts the left edge at -100.
  const float left = -settings.pivot.x * w, bottom = -settings.pivot.y * h;
  extents_ = {left, bottom, w, h};

  size_t shown = layout.lines.size();
  float total = layout.height;
  // Only whole lines are kept. Three lines of 20 in a box of 50 show two, and total becomes 40, so
  // the anchor below aligns just what shows.
  if (settings.verticalOverflow == VerticalWrapMode::Truncate && h > 0) {
    float sum = 0;
    shown = 0;
    for (const Line& line : layout.lines) {
      if (sum + line.height > h + kFitSlack) break;
      sum += line.height;
      ++shown;
    }
    total = sum;
  }
  visible_ = shown ? layout.lines[shown - 1].end : 0;
  verts_.reserve(size_t(visible_) * 4);
  characters_.reserve(size_t(visible_));

  // The anchors are numbered row by row: MiddleRight is 5, which gives column 2 and row 1.
  const int column = int(settings.textAnchor) % 3, row = int(settings.textAnchor) / 3;
  const float top = bottom + h;
  // The top of the first line. With a box from -50 to 50 and a total of 40, the middle row starts
  // at 20. Rounding here and below keeps glyphs on whole pixels.
  float y = std::round(row == 0 ? top : row == 1 ? (bottom + top) / 2 + total / 2 : bottom + total);
  GlyphFont* font = settings.font && settings.font->has_faces() ? settings.font : nullptr;
  for (size_t l = 0; l < shown; ++l) {
    const Line& line = layout.lines[l];
    // Uses the width without trailing blanks, so these do not shift centred or right-aligned text.
    const float x0 = std::round(column == 0   ? left
                                : column == 1 ? left + w / 2 - line.width / 2
                                              : left + w - line.width);
    const float baseline = std::round(y - line.ascent);
    lines_.push_back({line.start, int(std::lround(line.height)), y, 0});
    float pen = x0;
    for (int i = line.start; i < line.end; ++i) {
      const RichStyle& style = rich.styles[size_t(i)];
      const float advance = layout.advance[size_t(i)];
      characters_.push_back({{pen, y}, advance});
      Color color = settings.color;
      // The alphas multiply, so fading the settings' color also fades tagged text: 0.5 and 0.5
      // give 0.25.
      if (style.color) color = style.color->WithAlpha(style.color->a * settings.color.a);
      UIVertex quad[4];
      // All corners start at the pen; a unit that draws nothing keeps this quad without area, and
      // the four vertices per unit still hold.
      for (UIVertex& v : quad) {
        v.position = Vector3(pen, baseline, 0);
        v.color = ByteColor::From(color);
        v.normal = Vector3(0, 0, -1);
      }
      if (style.quad >= 0) {
        const RichQuad& picture = rich.quads[size_t(style.quad)];
        // Undoes the division in Measure: an advance of 60 with width 2 and height 1 gives the
        // edge 30 again.
        const float edge = advance * picture.height / std::max(picture.width, 1e-3f);
        const Vector2 corners[4] = {{pen, baseline + edge},
                                    {pen + advance, baseline + edge},
                                    {pen + advance, baseline},
                                    {pen, baseline}};
        const Vector2 uvs[4] = {{picture.x, picture.y + picture.uv_height},
                                {picture.x + picture.uv_width, picture.y + picture.uv_height},
                                {picture.x + picture.uv_width, picture.y},
                                {picture.x, picture.y}};
        for (int k = 0; k < 4; ++k) {
          quad[k].position = Vector3(corners[k], 0);
          quad[k].uv0 = uvs[k];
        }
      } else if (font && !style.tag && !IsBlank(units[size_t(i)]) &&
                 !(IsLowSurrogate(units[size_t(i)]) && i > 0 &&
                   CodePointAt(units, size_t(i - 1)) >= 0x10000)) {
        // Must ask with the same size and style as Measure, or the glyph would not match its
        // advance.
        const Glyph& glyph = font->GetGlyph(CodePointAt(units, size_t(i)), layout.pixel_size[size_t(i)],
                                            StyleOf(settings, style));
        if (glyph.width > 0) {
          const float x_left = pen + glyph.left, x_right = x_left + glyph.width;
          const float y_top = baseline + glyph.top, y_bottom = y_top - glyph.height;
          quad[0].position = {x_left, y_top, 0};
          quad[1].position = {x_right, y_top, 0};
          quad[2].position = {x_right, y_bottom, 0};
          quad[3].position = {x_left, y_bottom, 0};
          quad[0].uv0 = {glyph.u0, glyph.v1};
          quad[1].uv0 = {glyph.u1, glyph.v1};
          quad[2].uv0 = {glyph.u1, glyph.v0};
          quad[3].uv0 = {glyph.u0, glyph.v0};
        }
      }
      verts_.insert(verts_.end(), quad, quad + 4);
      pen += advance;
    }
    y -= line.height;
  }
}

// No wrapping, so the limit of 0 is not used. Trailing spaces count here, and the result is
// divided by the scale to return to canvas units.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  const std::u16string units = ToUtf16(text);
  const RichText rich = ParseRichText(units, settings.richText);
  Layout layout;
  Measure(units, rich, settings, settings.fontSize, false, 0, layout);
  float widest = 0;
  for (const Line& line : layout.lines) widest = std::max(widest, line.full_width);
  return widest / std::max(settings.scaleFactor, 1e-4f);
}

// Wraps under the same conditions as Populate, but at fontSize, without the best-fit search.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  const std::u16string units = ToUtf16(text);
  const RichText rich = ParseRichText(units, settings.richText);
  const float scale = std::max(settings.scaleFactor, 1e-4f);
  const bool wrap =
      settings.horizontalOverflow == HorizontalWrapMode::Wrap && settings.generationExtents.x > 0;
  Layout layout;
  Measure(units, rich, settings, settings.fontSize, wrap, settings.generationExtents.x * scale, layout);
  return layout.height / scale;
}

}  // namespace ormo::engine
