// A texture on the GPU: a 2D image with its sampling. Made, changed and destroyed on the thread that owns the
// graphics context, while that context lives (the device destroys what is left before it goes).
#pragma once

#include <cstdint>
#include <span>

#include "engine/gpu/gpu_types.h"

namespace ormo::engine {

class GpuTexture {
 public:
  // `pixels` holds rows bottom first, tightly packed; empty leaves the texels undefined.
  GpuTexture(int width, int height, PixelFormat format, std::span<const uint8_t> pixels = {},
             bool mipmaps = false);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  void Upload(const PixelRect& region, std::span<const uint8_t> pixels);
  void SetSampling(FilterMode filter, WrapMode wrap_u, WrapMode wrap_v);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  FilterMode filter() const { return filter_; }
  uint32_t name() const { return name_; }

 private:
  uint32_t name_ = 0;
  int width_, height_;
  PixelFormat format_;
  bool mipmaps_;
  FilterMode filter_ = FilterMode::Bilinear;
};

}  // namespace ormo::engine
