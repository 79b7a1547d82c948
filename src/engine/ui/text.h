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
    type.Saved("text", &Text::text_);
    type.Saved("font", &Text::font_);
    type.Saved("fontSize", &Text::font_size_);
    type.Saved("fontStyle", &Text::font_style_);
    type.Saved("lineSpacing", &Text::line_spacing_);
    type.Saved("richText", &Text::rich_text_);
    type.Saved("alignment", &Text::alignment_);
    type.Saved("alignToGlyphs", &Text::align_to_glyphs_);
    type.Saved("horizontalOverflow", &Text::horizontal_overflow_);
    type.Saved("verticalOverflow", &Text::vertical_overflow_);
    type.Saved("bestFit", &Text::best_fit_);
    type.Saved("bestFitMinSize", &Text::best_fit_min_);
    type.Saved("bestFitMaxSize", &Text::best_fit_max_);
    type.Property("text", &Text::text, &Text::SetText);
    type.Property("font", &Text::font, &Text::SetFont);
    type.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    type.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
    type.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    type.Property("richText", &Text::richText, &Text::SetRichText);
    type.Property("alignment", &Text::alignment, &Text::SetAlignment);
    type.Property("alignToGlyphs", &Text::alignToGlyphs, &Text::SetAlignToGlyphs);
    type.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
    type.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    type.Property("bestFit", &Text::bestFit, &Text::SetBestFit);
    type.Property("bestFitMinSize", &Text::bestFitMinSize, &Text::SetBestFitMinSize);
    type.Property("bestFitMaxSize", &Text::bestFitMaxSize, &Text::SetBestFitMaxSize);
    type.Property("pixelsPerUnit", &Text::pixelsPerUnit);
    type.Property("preferredWidth", &Text::preferredWidth);
    type.Property("preferredHeight", &Text::preferredHeight);
    type.Enum("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                             {"UpperCenter", TextAnchor::UpperCenter},
                             {"UpperRight", TextAnchor::UpperRight},
                             {"MiddleLeft", TextAnchor::MiddleLeft},
                             {"MiddleCenter", TextAnchor::MiddleCenter},
                             {"MiddleRight", TextAnchor::MiddleRight},
                             {"LowerLeft", TextAnchor::LowerLeft},
                             {"LowerCenter", TextAnchor::LowerCenter},
                             {"LowerRight", TextAnchor::LowerRight}});
    type.Enum("HorizontalWrapMode",
              {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    type.Enum("VerticalWrapMode",
              {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    type.Enum("FontStyle", {{"Normal", kStyleNormal},
                            {"Bold", kStyleBold},
                            {"Italic", kStyleItalic},
                            {"BoldAndItalic", kStyleBoldItalic}});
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
