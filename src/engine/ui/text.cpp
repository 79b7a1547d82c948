/*
 * Turns a string and its style settings into quads for a canvas, and keeps one glyph font for each
 * font asset in use, shared by every text. OnPopulateMesh gathers the settings, lets the generator
 * lay the text out in font pixels, scales the quads to canvas units and records which glyph font
 * and generation it used. CheckSources compares that record with the present state and marks the
 * vertices dirty when they differ. Measuring goes through a second generator, so asking for a
 * preferred size leaves the one behind the mesh untouched.
 */
#include "engine/ui/text.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/text/glyph_font.h"
#include "engine/text/system_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ormo::engine {
namespace {

struct Fonts {
  struct Entry {
    // The map's key is only the object index, so the full id is kept to tell a newer asset at the
    // same index from the one this entry was made for.
    ObjectId id;
    std::unique_ptr<GlyphFont> font;
  };
  std::unordered_map<uint32_t, Entry> by_asset;  // by object index
  // Handed out for a null font, so that GlyphFontOf can return a reference in every case.
  std::unique_ptr<GlyphFont> none = std::make_unique<GlyphFont>("");
  bool looked_for_fallback = false;
  std::vector<uint8_t> fallback;  // the machine's CJK font file, read once
};

Global<Fonts> fonts;

// Puts the asset's own face first and the fallback after it. An unreadable asset is logged and
// still gets a glyph font, with the fallback face alone or with none.
std::unique_ptr<GlyphFont> MakeFont(const Font& asset) {
  Fonts& all = *fonts;
  std::vector<std::unique_ptr<Typeface>> faces;
  std::string error;
  if (auto face = Typeface::Load(std::vector<uint8_t>(asset.bytes.begin(), asset.bytes.end()), &error))
    faces.push_back(std::move(face));
  else
    Log::Error("font {} cannot be read: {}", asset.name(), error);
  if (!all.looked_for_fallback) {
    // Set before the search, so a machine without the font is searched once and not for each new
    // asset.
    all.looked_for_fallback = true;
    if (auto path = FindSystemFont(kDefaultCjkFont)) {
      std::ifstream file(*path, std::ios::binary);
      all.fallback.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  if (!all.fallback.empty())
    if (auto face = Typeface::Load(all.fallback)) faces.push_back(std::move(face));
  return std::make_unique<GlyphFont>(asset.name(), std::move(faces));
}

}  // namespace

GlyphFont& Text::GlyphFontOf(const Font* font) {
  Fonts& all = *fonts;
  if (!font) return *all.none;
  auto found = all.by_asset.find(font->id().index);
  if (found != all.by_asset.end() && found->second.id == font->id()) return *found->second.font;
  // Font assets come and go with restarts: the glyphs of those that went go before a new one is laid out.
  // A text whose font went sees another glyph font and builds its mesh again before the next draw.
  std::erase_if(all.by_asset, [](const auto& item) { return !Object::Find(item.second.id); });
  // The map owns fonts by pointer, so references handed out earlier survive its growth; they end
  // when their entry is erased or replaced.
  return *(all.by_asset[font->id().index] = {font->id(), MakeFont(*font)}).font;
}

size_t Text::GlyphFontCount() { return fonts->by_asset.size(); }

GlyphFont& Text::glyphFont() const { return GlyphFontOf(font_.get()); }

void Text::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetFont(Font* font) {
  if (font == font_.get()) return;
  font_ = font;
  // The font also supplies mainTexture, so more than the vertices and the layout changes here.
  SetAllDirty();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->rootCanvas()->scaleFactor() : 1;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
  TextGenerationSettings settings;
  settings.font = &glyphFont();
  settings.color = color_;
  settings.fontSize = font_size_;
  settings.lineSpacing = line_spacing_;
  settings.richText = rich_text_;
  settings.scaleFactor = pixelsPerUnit();
  settings.fontStyle = font_style_;
  settings.textAnchor = alignment_;
  settings.alignToGlyphs = align_to_glyphs_;
  settings.bestFit = best_fit_;
  settings.bestFitMinSize = best_fit_min_;
  settings.bestFitMaxSize = best_fit_max_;
  settings.verticalOverflow = vertical_overflow_;
  settings.horizontalOverflow = horizontal_overflow_;
  settings.generationExtents = extents;
  settings.pivot = rectTransform().pivot();
  return settings;
}

void Text::AddGeneratedQuads(MeshBuilder& mesh) const {
  // The floor keeps a zero scale factor from dividing by zero. At a scale factor of 2, a vertex at
  // 30 font pixels lands at 15 canvas units.
  const float unit = 1 / std::max(pixelsPerUnit(), 1e-4f);
  const auto& verts = generator_.verts();
  // Written as q + 3 < size because size - 3 would wrap round for an empty list.
  for (size_t q = 0; q + 3 < verts.size(); q += 4) {
    UIVertex quad[4];
    for (size_t k = 0; k < 4; ++k) {
      quad[k] = verts[q + k];
      quad[k].position *= unit;
    }
    mesh.AddQuad(quad);
  }
}

void Text::OnPopulateMesh(MeshBuilder& mesh) {
  GlyphFont& font = glyphFont();
  generator_.Populate(text_, GetGenerationSettings(rectTransform().rect().size()));
  built_font_ = &font;
  // Read after Populate, so a generation change made during the layout counts as built and does
  // not cause another rebuild.
  built_generation_ = font.generation();
  AddGeneratedQuads(mesh);
}

void Text::CheckSources() {
  const GlyphFont& font = glyphFont();
  if (&font != built_font_ || font.generation() != built_generation_) {
    if (!vertices_dirty()) SetVerticesDirty();
  }
}

float Text::preferredWidth() const {
  TextGenerationSettings settings = GetGenerationSettings(Vector2(0));
  return layout_generator_.GetPreferredWidth(text_, settings);
}

float Text::preferredHeight() const {
  // Uses the rectangle's present width, so a layout has to settle the width before it asks for the
  // height.
  TextGenerationSettings settings = GetGenerationSettings(Vector2(rectTransform().rect().width, 0));
  return layout_generator_.GetPreferredHeight(text_, settings);
}

void Text::OnEnable() {
  Graphic::OnEnable();
  ui_system::AddWatched(*this);
}

void Text::OnDisable() {
  ui_system::RemoveWatched(*this);
  Graphic::OnDisable();
}

}  // namespace ormo::engine
