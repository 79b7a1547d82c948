// One font file's outlines, drawn into glyph bitmaps by FreeType. Made from the file's bytes, which it
// keeps. Main thread only: FreeType's library object is not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ormo::engine {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen position on the baseline to the bitmap's upper left corner, y up
  float advance = 0;      // pixels
  std::vector<uint8_t> alpha;  // rows top first
};

struct TypefaceMetrics {
  float ascender = 0;   // pixels above the baseline
  float descender = 0;  // pixels below it, positive
  float line_height = 0;
};

class Typeface {
 public:
  // Null, with the reason in `error`, for bytes that FreeType does not read as a font.
  static std::unique_ptr<Typeface> Load(std::vector<uint8_t> bytes, std::string* error = nullptr);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  std::string family() const;
  bool HasGlyph(char32_t code) const;
  TypefaceMetrics Metrics(int pixel_size) const;
  // The glyph at that size; bold thickens the outline, italic slants it. A code without a glyph gives the
  // face's missing-glyph box.
  GlyphBitmap Render(char32_t code, int pixel_size, bool bold, bool italic) const;
  float Advance(char32_t code, int pixel_size, bool bold) const;

 private:
  Typeface() = default;
  void SetSize(int pixel_size) const;
  std::vector<uint8_t> bytes_;
  void* face_ = nullptr;  // FT_Face
  mutable int size_ = 0;
};

}  // namespace ormo::engine
