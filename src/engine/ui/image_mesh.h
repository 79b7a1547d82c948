// The vertices of image elements: plain, nine-sliced and filled pictures, as quads in the order upper
// left, upper right, lower right, lower left (the order text uses, so that mesh effects treat both alike).
// Pure functions over rectangles; any thread.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/text/text_generator.h"

namespace ormo::engine {

// A picture's place in its texture.
struct SpriteFrame {
  Rect uv{0, 0, 1, 1};  // texture coordinates of the whole picture
  Vector2 size{0};      // pixels
  Vector4 border{0};    // pixels kept unscaled when sliced: left, bottom, right, top
  float pixels_per_unit = 100;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where filling starts: for Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner 0
// lower left, 1 upper left, 2 upper right, 3 lower right; Radial180 the edge 0 bottom, 1 left, 2 top,
// 3 right; Radial360 the direction 0 bottom, 1 right, 2 top, 3 left.
struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  int origin = 0;
  float amount = 1;  // 0..1
  bool clockwise = true;
};

void AppendQuad(std::vector<UIVertex>& out, const Rect& position, const Rect& uv, ByteColor color);

// The picture over the rectangle; with `preserve_aspect` it is fitted inside it, centred on the pivot.
void BuildSimpleImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, bool preserve_aspect = false, Vector2 pivot = {0.5f, 0.5f});
// Borders keep their size (pixels / pixels_per_unit x multiplier) and shrink together when the
// rectangle is too small for them; the centre is left out without `fill_center`.
void BuildSlicedImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, bool fill_center = true, float pixels_per_unit_multiplier = 1);
void BuildFilledImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, const FillSettings& fill);

}  // namespace ormo::engine
