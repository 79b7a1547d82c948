// A framebuffer that draws into textures: one or more colour textures and an optional depth and stencil
// buffer. Owned and used like GpuTexture, on the graphics thread.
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
  ~GpuRenderTarget();
  GpuRenderTarget(const GpuRenderTarget&) = delete;
  GpuRenderTarget& operator=(const GpuRenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth_bits() const { return depth_bits_; }
  GpuTexture& color(int index = 0) { return *colors_[index]; }
  int color_count() const { return int(colors_.size()); }
  uint32_t framebuffer() const { return framebuffer_; }

 private:
  int width_, height_, depth_bits_;
  uint32_t framebuffer_ = 0;
  uint32_t depth_ = 0;
  std::vector<std::unique_ptr<GpuTexture>> colors_;
};

}  // namespace ormo::engine
