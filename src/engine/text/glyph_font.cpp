/*
 * Renders glyphs on first request, packs them into an atlas in main memory and copies changed rows
 * to the GPU when the texture is asked for. GetGlyph answers from a cache; on a miss it picks a
 * face, renders, has Place find a spot and widens the dirty row range, which Texture later uploads
 * and empties. Clear drops cache and pixels together, because cached texture coordinates mean
 * nothing without them, and raises the generation that layouts compare against.
 */
#include "engine/text/glyph_font.h"

#include <atomic>
#include <cmath>

#include "engine/gpu/gpu_texture.h"

namespace ormo::engine {
namespace {

constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1;

}  // namespace

GlyphFont::GlyphFont(std::string name, std::vector<std::unique_ptr<Typeface>> faces)
    : name_(std::move(name)), faces_(std::move(faces)) {
  // Null faces go first, since the other methods dereference each face unchecked.
  std::erase(faces_, nullptr);
  Clear(atlas_size_);
  // Clear has just raised the generation; zero matches layout_generation_, so a new font doesn't
  // count as invalidated.
  generation_ = 0;
}

GlyphFont::~GlyphFont() = default;

bool GlyphFont::HasGlyph(char32_t code) const {
  for (const auto& face : faces_)
    if (face->HasGlyph(code)) return true;
  return false;
}

bool GlyphFont::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float GlyphFont::FixedAdvance(char32_t code, float pixel_size) {
  if (code == 0x2003) return pixel_size;
  if (code == 0x2004) return pixel_size / 3;
  if (code == '\n' || code == '\r' || code < 0x20) return 0;
  return IsWide(code) ? pixel_size : pixel_size / 2;
}

TypefaceMetrics GlyphFont::FixedMetrics(int pixel_size) {
  return {float(pixel_size) * 0.8f, float(pixel_size) * 0.2f, float(pixel_size)};
}

TypefaceMetrics GlyphFont::Metrics(int pixel_size) const {
  if (faces_.empty()) return FixedMetrics(pixel_size);
  // Only the first face sets the line metrics, even when a later one draws some of the glyphs.
  return faces_.front()->Metrics(pixel_size);
}

// The reference points into glyphs_: adding glyphs leaves it valid, but a later call that empties
// the atlas does not.
const Glyph& GlyphFont::GetGlyph(char32_t code, int pixel_size, FontStyle style) {
  pixel_size = std::clamp(pixel_size, 1, 1024);
  // Code in the low 32 bits, size from bit 32, style from bit 48; the clamp to 1024 keeps size
  // clear of style. Bold 'A' at 16 pixels gives 0x0001001000000041.
  const Key key{uint64_t(code) | uint64_t(pixel_size) << 32 | uint64_t(style) << 48};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph glyph;
  const Typeface* face = nullptr;
  for (const auto& candidate : faces_)
    if (candidate->HasGlyph(code)) {
      face = candidate.get();
      break;
    }
  if (!face) {
    if (faces_.empty()) return glyphs_.emplace(key, glyph).first->second;
    if (code == 0x2003 || code == 0x2004 || code == 0xA0) {
      // Spaces that the face lacks still take their width: emoji holders rely on the em and third spaces.
      glyph.advance = code == 0xA0 ? faces_.front()->Advance(U' ', pixel_size, style & kStyleBold)
                                   : FixedAdvance(code, float(pixel_size));
      return glyphs_.emplace(key, glyph).first->second;
    }
    face = faces_.front().get();  // draws the face's missing-glyph box
  }
  GlyphBitmap bitmap = face->Render(code, pixel_size, style & kStyleBold, style & kStyleItalic);
  glyph.advance = bitmap.advance;
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      // Full: start again, larger when this layout has already emptied it once.
      const int bigger = std::min(atlas_size_ * 2, kMaxAtlasSize);
      Clear(LayoutInvalidated() ? bigger : atlas_size_);
      // A glyph too big even for the emptied atlas is cached with its advance and an empty quad.
      if (!Place(bitmap.width, bitmap.height, x, y)) return glyphs_.emplace(key, glyph).first->second;
    }
    for (int row = 0; row < bitmap.height; ++row) {
      // Bitmap rows go top first; the atlas keeps rows bottom first.
      const int atlas_row = y + bitmap.height - 1 - row;
      std::copy_n(bitmap.alpha.begin() + ptrdiff_t(row) * bitmap.width, bitmap.width,
                  atlas_.begin() + ptrdiff_t(atlas_row) * atlas_size_ + x);
    }
    dirty_low_ = std::min(dirty_low_, y);
    dirty_high_ = std::max(dirty_high_, y + bitmap.height);
    const float size = float(atlas_size_);
    glyph.left = float(bitmap.left);
    glyph.top = float(bitmap.top);
    glyph.width = float(bitmap.width);
    glyph.height = float(bitmap.height);
    glyph.u0 = float(x) / size;
    glyph.v0 = float(y) / size;
    glyph.u1 = float(x + bitmap.width) / size;
    glyph.v1 = float(y + bitmap.height) / size;
  }
  return glyphs_.emplace(key, glyph).first->second;
}

// Fills shelves left to right, stacking them upwards. In a 512 atlas at shelf_x_ 500, a width of
// 12 needs 513 with padding, so a new shelf starts above the tallest glyph of the current one.
bool GlyphFont::Place(int width, int height, int& x, int& y) {
  if (width + 2 * kPadding > atlas_size_ || height + 2 * kPadding > atlas_size_) return false;
  if (shelf_x_ + width + kPadding > atlas_size_) {
    shelf_y_ += shelf_height_ + kPadding;
    shelf_x_ = kPadding;
    shelf_height_ = 0;
  }
  if (shelf_y_ + height + kPadding > atlas_size_) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width + kPadding;
  shelf_height_ = std::max(shelf_height_, height);
  return true;
}

namespace {
std::atomic<uint64_t> clears{0};
}  // namespace

uint64_t GlyphFont::clearCount() { return clears.load(std::memory_order_relaxed); }

void GlyphFont::Clear(int new_size) {
  clears.fetch_add(1, std::memory_order_relaxed);
  // A texture of unchanged size is kept and overwritten; otherwise Texture() makes a new one, so
  // pointers it returned earlier dangle.
  if (new_size != atlas_size_) texture_.reset();
  atlas_size_ = new_size;
  atlas_.assign(size_t(atlas_size_) * atlas_size_, 0);
  glyphs_.clear();
  shelf_x_ = shelf_y_ = kPadding;
  shelf_height_ = 0;
  dirty_low_ = 0;
  // Marks all rows dirty, so the next upload also wipes the old glyphs from a kept texture.
  dirty_high_ = atlas_size_;
  ++generation_;
}

GpuTexture* GlyphFont::Texture() {
  if (!texture_) {
    texture_ = std::make_unique<GpuTexture>(atlas_size_, atlas_size_, PixelFormat::A8, atlas_);
    // Low at the top and high at zero is the empty range, from which GetGlyph's min and max grow
    // correctly.
    dirty_low_ = atlas_size_;
    dirty_high_ = 0;
  } else if (dirty_high_ > dirty_low_) {
    const std::span<const uint8_t> rows(atlas_.data() + ptrdiff_t(dirty_low_) * atlas_size_,
                                        size_t(dirty_high_ - dirty_low_) * atlas_size_);
    texture_->Upload({0, dirty_low_, atlas_size_, dirty_high_ - dirty_low_}, rows);
    dirty_low_ = atlas_size_;
    dirty_high_ = 0;
  }
  return texture_.get();
}

}  // namespace ormo::engine
