// A font ready for layout and drawing: its typefaces (the first that has a glyph draws it, so a Latin face
// can lean on a CJK one) and one glyph atlas, a single-channel texture that grows as texts ask for glyphs.
//
// Without any typeface the font still lays text out, with fixed metrics (see FixedAdvance), and draws
// nothing. When the atlas is full it is emptied and `generation` goes up: every text laid out before must
// be laid out again. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gpu/gpu_types.h"
#include "engine/text/typeface.h"

namespace ormo::engine {

class GpuTexture;

struct Glyph {
  float advance = 0;
  // The quad, in pixels from the pen position on the baseline, y up; empty for blanks.
  float left = 0, top = 0, width = 0, height = 0;
  // Where it is in the atlas, in texture coordinates (0 at the bottom).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

enum FontStyle : uint8_t { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2, kStyleBoldItalic = 3 };

class GlyphFont {
 public:
  explicit GlyphFont(std::string name, std::vector<std::unique_ptr<Typeface>> faces = {});
  ~GlyphFont();

  const std::string& name() const { return name_; }
  bool has_faces() const { return !faces_.empty(); }
  bool HasGlyph(char32_t code) const;

  TypefaceMetrics Metrics(int pixel_size) const;
  // Metrics and atlas place of a glyph; puts it into the atlas when it is not there yet.
  const Glyph& GetGlyph(char32_t code, int pixel_size, FontStyle style);
  // Makes room for every glyph of a layout before any is placed: emptied at most once, then grown.
  void BeginLayout() { layout_generation_ = generation_; }
  bool LayoutInvalidated() const { return layout_generation_ != generation_; }

  int generation() const { return generation_; }
  // Atlas clearings of every font since launch: while it stands still, no text needs to ask its font again.
  static uint64_t clearCount();
  // The atlas on the GPU, brought up to date; call on the graphics thread.
  GpuTexture* Texture();

  // Layout with no typeface: a narrow character advances half the size, a wide one (CJK, Hangul,
  // full-width forms) the whole size; U+2003 is one em, U+2004 a third of one.
  static float FixedAdvance(char32_t code, float pixel_size);
  static bool IsWide(char32_t code);
  // Ascender 0.8, descender 0.2 and line height 1 of the size.
  static TypefaceMetrics FixedMetrics(int pixel_size);

 private:
  struct Key {
    uint64_t value;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return std::hash<uint64_t>()(key.value); }
  };

  bool Place(int width, int height, int& x, int& y);
  void Clear(int new_size);

  std::string name_;
  std::vector<std::unique_ptr<Typeface>> faces_;
  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  int atlas_size_ = 512;
  std::vector<uint8_t> atlas_;  // rows bottom first
  int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
  int generation_ = 0, layout_generation_ = 0;
  std::unique_ptr<GpuTexture> texture_;
  int dirty_low_ = 0, dirty_high_ = 0;  // rows waiting for upload, [low, high)
};

}  // namespace ormo::engine
