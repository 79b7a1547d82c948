// A framebuffer that draws into textures: one or more colour textures and an optional depth and stencil
// buffer. It owns them, or draws into the buffers of other targets (multiple render targets made of
// separate textures), which must outlive it. Owned and used like GpuTexture, on the graphics thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gpu/gpu_texture.h"

namespace ormo::engine {

class GpuRenderTarget {
 public:
  // `depth_bits` 0 makes no depth buffer; 16 or 24 make one, with 8 stencil bits beside it.
  GpuRenderTarget(int width, int height, PixelFormat format = PixelFormat::RGBA8, int depth_bits = 24,
                  int color_count = 1);
  // Draws into the first colour buffer of each of `colors` at once, in that order, and into the depth
  // buffer of `depth` (none when null). Every buffer must have the size of the first.
  GpuRenderTarget(const std::vector<GpuRenderTarget*>& colors, GpuRenderTarget* depth);
  ~GpuRenderTarget();
  GpuRenderTarget(const GpuRenderTarget&) = delete;
  GpuRenderTarget& operator=(const GpuRenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth_bits() const { return depth_bits_; }
  GpuTexture& color(int index = 0) { return *attached_[size_t(index)]; }
  int color_count() const { return int(attached_.size()); }
  uint32_t framebuffer() const { return framebuffer_; }

 private:
  int width_, height_, depth_bits_;
  uint32_t framebuffer_ = 0;
  uint32_t depth_ = 0;
  bool owns_depth_ = true;
  std::vector<std::unique_ptr<GpuTexture>> colors_;  // the owned ones
  std::vector<GpuTexture*> attached_;                // every colour buffer, owned or not
};

}  // namespace ormo::engine
