// Text: a UI text element laid out by the text generator (engine/text/text_generator.h): font and size,
// style, alignment, rich-text mark-up, wrapping and overflow, line spacing, best fit, and its preferred size
// for layouts. The mesh holds one quad per UTF-16 unit of the text, mark-up included, so that effects can
// find a character's vertices at four times its index.
//
// Fonts come from Font assets; glyphs a font lacks are drawn from the machine's CJK font when it has one.
// Without a font the text is laid out with fixed metrics and draws nothing. Main thread only.
#pragma once

#include <string>

#include "engine/assets/font.h"
#include "engine/text/text_generator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

class Text : public Graphic, public ILayoutElement {
 public:
  virtual const std::string& text() const { return text_; }
  // Marks the mesh and the layout dirty, synchronously and only when the text changed.
  virtual void SetText(const std::string& text);

  Font* font() const { return font_.get(); }
  void SetFont(Font* font);
  int fontSize() const { return font_size_; }
  void SetFontSize(int size) { Set(font_size_, size); }
  FontStyle fontStyle() const { return font_style_; }
  void SetFontStyle(FontStyle style) { Set(font_style_, style); }
  float lineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { Set(line_spacing_, spacing); }
  bool richText() const { return rich_text_; }
  void SetRichText(bool value) { Set(rich_text_, value); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { Set(alignment_, anchor); }
  bool alignToGlyphs() const { return align_to_glyphs_; }
  void SetAlignToGlyphs(bool value) { Set(align_to_glyphs_, value); }
  HorizontalWrapMode horizontalOverflow() const { return horizontal_overflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { Set(horizontal_overflow_, mode); }
  VerticalWrapMode verticalOverflow() const { return vertical_overflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { Set(vertical_overflow_, mode); }
  bool bestFit() const { return best_fit_; }
  void SetBestFit(bool value) { Set(best_fit_, value); }
  int bestFitMinSize() const { return best_fit_min_; }
  void SetBestFitMinSize(int size) { Set(best_fit_min_, size); }
  int bestFitMaxSize() const { return best_fit_max_; }
  void SetBestFitMaxSize(int size) { Set(best_fit_max_, size); }

  // Glyph pixels per canvas unit: the canvas's scale factor.
  float pixelsPerUnit() const;
  TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
  // The generator that the mesh was built with, and one for measuring.
  TextGenerator& cachedTextGenerator() { return generator_; }
  TextGenerator& cachedTextGeneratorForLayout() { return layout_generator_; }
  // The laid-out form of the font.
  GlyphFont& glyphFont() const;
  static GlyphFont& GlyphFontOf(const Font* font);
  // Laid-out fonts held now: at most one for each live font asset, and those that went since the last was
  // made. For tests and the profiler.
  static size_t GlyphFontCount();

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  int layoutPriority() const override { return 0; }

  GraphicTexture mainTexture() const override { return {{}, &glyphFont()}; }
  std::string_view defaultShader() const override { return "UI/Text"; }
  void CheckSources() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Text");
    type.Base(of<Graphic>);
    type.Saved("text", &Text::text_, Says("the text shown, as content stores it"));
    type.Saved("font", &Text::font_, Says("the font, as content gives it"));
    type.Saved("fontSize", &Text::font_size_, Says("the size in canvas units, as content stores it"));
    type.Saved("fontStyle", &Text::font_style_, Says("normal, bold or italic, as content stores it"));
    type.Saved("lineSpacing", &Text::line_spacing_, Says("the space between lines, as content stores it"));
    type.Saved("richText", &Text::rich_text_, Says("whether mark-up is read, as content stores it"));
    type.Saved("alignment", &Text::alignment_,
               Says("where the text sits in its rectangle, as content stores it"));
    type.Saved("alignToGlyphs", &Text::align_to_glyphs_,
               Says("whether alignment uses the glyphs' own extents, as content stores it"));
    type.Saved("horizontalOverflow", &Text::horizontal_overflow_,
               Says("whether long lines wrap, as content stores it"));
    type.Saved("verticalOverflow", &Text::vertical_overflow_,
               Says("whether lines past the bottom are cut, as content stores it"));
    type.Saved("bestFit", &Text::best_fit_, Says("whether the size shrinks to fit, as content stores it"));
    type.Saved("bestFitMinSize", &Text::best_fit_min_,
               Says("the smallest best-fit size, as content stores it"));
    type.Saved("bestFitMaxSize", &Text::best_fit_max_,
               Says("the largest best-fit size, as content stores it"));
    type.Property("text", &Text::text, &Text::SetText,
                  Says("the text shown, in UTF-8; setting another text rebuilds the mesh and the layout "
                       "around it in this frame"));
    type.Property("font", &Text::font, &Text::SetFont,
                  Says("the font; glyphs it lacks come from the machine's CJK font when there is one, and "
                       "without a font nothing is drawn"));
    type.Property("fontSize", &Text::fontSize, &Text::SetFontSize,
                  Says("the size of the letters in canvas units, 14 unless set"));
    type.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle,
                  Says("Normal, Bold, Italic or BoldAndItalic (FontStyle)"));
    type.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing,
                  Says("the space between lines, in lines: 1 unless set"));
    type.Property("richText", &Text::richText, &Text::SetRichText,
                  Says("whether `<b>`, `<i>`, `<size=N>`, `<color=...>`, `<material=N>` and `<quad .../>` "
                       "mark-up is read rather than shown; true unless set"));
    type.Property("alignment", &Text::alignment, &Text::SetAlignment,
                  Says("where the text sits in its rectangle, a TextAnchor; UpperLeft unless set"));
    type.Property("alignToGlyphs", &Text::alignToGlyphs, &Text::SetAlignToGlyphs,
                  Says("whether alignment uses the glyphs' own extents rather than the font's line metrics"));
    type.Property(
        "horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow,
        Says("Wrap (the default) breaks long lines at the rectangle's width, Overflow lets them run on"));
    type.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow,
                  Says("Truncate (the default) leaves out lines below the rectangle, Overflow draws them"));
    type.Property("bestFit", &Text::bestFit, &Text::SetBestFit,
                  Says("whether the size shrinks, from bestFitMaxSize down to bestFitMinSize, until the text "
                       "fits its rectangle"));
    type.Property("bestFitMinSize", &Text::bestFitMinSize, &Text::SetBestFitMinSize,
                  Says("the smallest size best fit may use, 10 unless set"));
    type.Property("bestFitMaxSize", &Text::bestFitMaxSize, &Text::SetBestFitMaxSize,
                  Says("the largest size best fit may use, 40 unless set"));
    type.Property("pixelsPerUnit", &Text::pixelsPerUnit,
                  Says("glyph pixels per canvas unit: the canvas's scale factor"));
    type.Property("preferredWidth", &Text::preferredWidth,
                  Says("the width the text needs on one line (as layouts ask for it)"));
    type.Property("preferredHeight", &Text::preferredHeight,
                  Says("the height the text needs at the rectangle's width"));
    type.Enum("TextAnchor",
              {{"UpperLeft", TextAnchor::UpperLeft},
               {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight},
               {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter},
               {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft},
               {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}},
              Says("the places alignment takes, top to bottom and left to right"));
    type.Enum("HorizontalWrapMode",
              {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}},
              Says("the values horizontalOverflow takes"));
    type.Enum("VerticalWrapMode",
              {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}},
              Says("the values verticalOverflow takes"));
    type.Enum("FontStyle",
              {{"Normal", kStyleNormal},
               {"Bold", kStyleBold},
               {"Italic", kStyleItalic},
               {"BoldAndItalic", kStyleBoldItalic}},
              Says("the values fontStyle takes"));
  }

 protected:
  void OnPopulateMesh(MeshBuilder& mesh) override;
  // Adds the generator's quads, moved from font pixels to canvas units.
  void AddGeneratedQuads(MeshBuilder& mesh) const;

 private:
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
    SetLayoutDirty();
  }

  std::string text_;
  AssetRef<Font> font_;
  int font_size_ = 14;
  FontStyle font_style_ = kStyleNormal;
  float line_spacing_ = 1;
  bool rich_text_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool align_to_glyphs_ = false;
  HorizontalWrapMode horizontal_overflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical_overflow_ = VerticalWrapMode::Truncate;
  bool best_fit_ = false;
  int best_fit_min_ = 10;
  int best_fit_max_ = 40;

  TextGenerator generator_;
  mutable TextGenerator layout_generator_;
  int built_generation_ = -1;  // of the font's atlas when the mesh was built
  GlyphFont* built_font_ = nullptr;
};

}  // namespace ormo::engine
