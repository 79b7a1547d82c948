// The colour grading of a post-processing profile, baked into a lookup table that the stack's composite
// pass reads: exposure and white balance on linear light, the tonemapper, then hue, saturation and
// contrast on the picture's gamma values, and the curves last. The table holds kSize steps on each axis,
// as kSize slices of blue side by side: texel (blue * kSize + red, green). A picture drawn in high dynamic
// range reaches the table through x / (1 + x), so that its steps cover every brightness.
//
// Pure functions; any thread.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/post/post_process_profile.h"

namespace ormo::engine {

class ColorGradingLut {
 public:
  static constexpr int kSize = 32;
  static constexpr int kWidth = kSize * kSize;
  static constexpr int kHeight = kSize;

  // One colour as the grading makes it: `color` in the picture's gamma space, above 1 when drawn in high
  // dynamic range; the result lies in [0, 1].
  static Vector3 Grade(const ColorGradingModel::Settings& settings, const Vector3& color);
  // The table into `out`, rows bottom first: kWidth x kHeight texels.
  static void Bake(const ColorGradingModel::Settings& settings, bool hdr, std::vector<ByteColor>& out);
};

}  // namespace ormo::engine
