// Copies of one texture into a region of another, for textures that collect many small pictures (run-time
// icon atlases). With a graphics context the copy runs on the GPU and no texel passes through the
// processor; a run that draws nothing copies the textures' own pixels instead, so that both read the same.
//
// Main thread only (the graphics thread).
#pragma once

#include "engine/gpu/gpu_types.h"

namespace ormo::engine {

class Texture;

class TextureCopy {
 public:
  // The format of the texture's texels: a render texture's own, RGBA8 for every other.
  static PixelFormat FormatOf(const Texture& texture);
  // Whether this device copies between textures of one format.
  static bool Supported();
  // Copies `source` whole, mip 0, to (x, y) of `destination`, mip 0. Throws ormo::Error when the formats
  // differ or the source does not fit there; nothing is converted or scaled.
  static void Copy(const Texture& source, Texture& destination, int x, int y);
};

}  // namespace ormo::engine
