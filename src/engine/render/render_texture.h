// A texture that cameras and image effects draw into. The GPU side is made when first asked for while a
// graphics context exists; without one (headless runs) a render texture keeps its size and format and
// draws nothing, so the same code runs either way.
//
// Temporary targets come from a pool: GetTemporary hands out a free one of the same description or makes
// one, ReleaseTemporary gives it back. temporaryCount() says how many are out, so that a frame can be seen
// to return all it took. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/gpu/gpu_types.h"
#include "engine/math/color.h"

namespace ormo::engine {

class GpuRenderTarget;

class RenderTexture : public Texture {
 public:
  PixelFormat format = PixelFormat::RGBA8;
  int depth = 24;      // bits of the depth buffer: 0, 16 or 24
  int colorCount = 1;  // colour buffers drawn at once
  int antiAliasing = 1;

  ~RenderTexture() override;

  // Makes a render texture of that size; the GPU side follows on first use.
  static RenderTexture* Create(int width, int height, int depth = 24, PixelFormat format = PixelFormat::RGBA8,
                               int colorCount = 1);
  // The GPU target, made when needed; null without a graphics context.
  GpuRenderTarget* target();
  // The pixels of a region, rows bottom first. What lies outside the texture, and everything while it has
  // no GPU side, reads as transparent black.
  std::vector<ByteColor> ReadPixels(const PixelRect& region);

  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     PixelFormat format = PixelFormat::RGBA8);
  // A texture that did not come from GetTemporary, or came back already, is ignored.
  static void ReleaseTemporary(RenderTexture* texture);
  static int temporaryCount();

  static void Describe(auto& type) {
    type.Named("RenderTexture");
    type.Base(of<Texture>);
  }

 private:
  std::unique_ptr<GpuRenderTarget> target_;
  bool temporary_ = false;
  bool out_ = false;
};

}  // namespace ormo::engine
