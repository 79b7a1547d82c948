/*
 * Opens a font from memory and measures or draws its glyphs through FreeType. All faces share one
 * library object, made on first use. A face has one current size and one glyph slot, so each
 * measuring or drawing method sets the size first and reads the slot before the next glyph is
 * loaded.
 */
#include "engine/text/typeface.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/text/freetype_library.h"

namespace ormo::engine {
namespace {

// Stays null if the initialization fails; Load tests for this and reports an error.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FreeType().FT_Init_FreeType(&made);
    return made;
  }();
  return library;
}

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

std::unique_ptr<Typeface> Typeface::Load(std::vector<uint8_t> bytes, std::string* error) {
  auto typeface = std::unique_ptr<Typeface>(new Typeface);
  // FreeType reads from this memory for as long as the face is open, so the bytes are stored
  // before the face is made and must not change afterwards.
  typeface->bytes_ = std::move(bytes);
  FT_Face face = nullptr;
  const FT_Error code = Library() ? FreeType().FT_New_Memory_Face(Library(), typeface->bytes_.data(),
                                                                  FT_Long(typeface->bytes_.size()), 0, &face)
                                  : FT_Err_Cannot_Open_Resource;
  if (code || !face) {
    if (error) *error = fmt::format("not a font (FreeType error {})", code);
    return nullptr;
  }
  // Any pixel size may be asked for, so faces with fixed bitmaps alone are refused. The face is
  // closed by hand because face_ is not set yet and the destructor would skip it.
  if (!(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
    FreeType().FT_Done_Face(face);
    if (error) *error = "not a scalable font";
    return nullptr;
  }
  typeface->face_ = face;
  return typeface;
}

Typeface::~Typeface() {
  if (face_) FreeType().FT_Done_Face(Face(face_));
}

std::string Typeface::family() const { return Face(face_)->family_name ? Face(face_)->family_name : ""; }

bool Typeface::HasGlyph(char32_t code) const {
  return FreeType().FT_Get_Char_Index(Face(face_), FT_ULong(code)) != 0;
}

// Remembers the size to spare repeated calls. The initial 0 lies outside the clamped range, so the
// first call reaches FreeType.
void Typeface::SetSize(int pixel_size) const {
  pixel_size = std::clamp(pixel_size, 1, 1024);
  if (size_ == pixel_size) return;
  FreeType().FT_Set_Pixel_Sizes(Face(face_), 0, FT_UInt(pixel_size));
  size_ = pixel_size;
}

TypefaceMetrics Typeface::Metrics(int pixel_size) const {
  SetSize(pixel_size);
  // FreeType counts in 1/64 pixel, so 1216 is 19 pixels. Its descender is negative below the
  // baseline, hence the sign.
  const FT_Size_Metrics& m = Face(face_)->size->metrics;
  return {float(m.ascender) / 64, float(-m.descender) / 64, float(m.height) / 64};
}

float Typeface::Advance(char32_t code, int pixel_size, bool bold) const {
  SetSize(pixel_size);
  const FT_UInt index = FreeType().FT_Get_Char_Index(Face(face_), FT_ULong(code));
  if (FreeType().FT_Load_Glyph(Face(face_), index, FT_LOAD_DEFAULT)) return 0;
  // Bold widens by 1/24 of the size, at least one pixel: 1 at 14, 2 at 48. Render adds the same
  // amount, and the two must stay equal.
  const float extra = bold ? std::max(1.f, float(pixel_size) / 24) : 0;
  return float(Face(face_)->glyph->advance.x) / 64 + extra;
}

GlyphBitmap Typeface::Render(char32_t code, int pixel_size, bool bold, bool italic) const {
  GlyphBitmap bitmap;
  SetSize(pixel_size);
  FT_Face face = Face(face_);
  const FT_UInt index = FreeType().FT_Get_Char_Index(face, FT_ULong(code));
  // Embedded bitmaps are turned off, since bold and italic need an outline to work on.
  if (FreeType().FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP))
    return bitmap;  // 0: the missing-glyph box
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (bold)
      FreeType().FT_Outline_Embolden(&slot->outline, FT_Pos(std::max(64.f, float(pixel_size) * 64 / 24)));
    if (italic) {
      // A 16.16 matrix, 0x10000 being 1: a point 10 pixels above the baseline moves 2 to the
      // right, and the baseline stays.
      const FT_Matrix shear{0x10000, FT_Fixed(0.2 * 0x10000), 0, 0x10000};
      FreeType().FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  bitmap.advance = float(slot->advance.x) / 64 + (bold ? std::max(1.f, float(pixel_size) / 24) : 0);
  // On failure the result has its advance but no pixels, so the text keeps its spacing.
  if (FreeType().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return bitmap;
  const FT_Bitmap& source = slot->bitmap;
  bitmap.width = int(source.width);
  bitmap.height = int(source.rows);
  bitmap.left = slot->bitmap_left;
  bitmap.top = slot->bitmap_top;
  bitmap.alpha.resize(size_t(bitmap.width) * bitmap.height);
  for (int row = 0; row < bitmap.height; ++row) {
    // Source rows can be padded, so each is found by the pitch and copied into tightly packed
    // rows.
    const uint8_t* from = source.buffer + ptrdiff_t(row) * source.pitch;
    std::copy(from, from + bitmap.width, bitmap.alpha.begin() + ptrdiff_t(row) * bitmap.width);
  }
  return bitmap;
}

}  // namespace ormo::engine
