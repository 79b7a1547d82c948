/*
 * Makes render textures, reads them back and lends out temporary ones. A texture is only a
 * description until target() builds its GPU side, which needs a window with a device. Temporaries
 * stay in a shared pool after release, and a later request of the same size, depth and format gets
 * one of them back.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/camera.h"

namespace ormo::engine {
namespace {

struct Pool {
  std::vector<Handle<RenderTexture>> textures;
  int out = 0;
};

Global<Pool> pool;

// The widest and tallest target: what the device reports, and without one what a device of the reference
// level draws. The graphics standard promises every device at least the smaller size.
constexpr int kReferenceTargetSize = 4096;
constexpr int kLeastTargetSize = 2048;

// A device that reports 1024 still gives 2048, one that reports 8192 gives 8192, and without a
// device the answer is 4096.
int LargestTarget() {
  Window* window = Camera::window();
  if (!window || !window->gpu()) return kReferenceTargetSize;
  return std::max(window->gpu()->facts().max_texture_size, kLeastTargetSize);
}

}  // namespace

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::Create(int width, int height, int depth, PixelFormat format, int colorCount) {
  // A larger target cannot be drawn: the device refuses it, or takes minutes over one frame without one.
  const int largest = LargestTarget();
  // The check comes before the asset is made, so a refused size leaves nothing behind.
  if (width > largest || height > largest)
    throw Error("a render texture of {} x {} is larger than this device draws ({} x {} at most)", width,
                height, largest, largest);
  auto* texture = Asset::Make<RenderTexture>("RenderTexture");
  texture->width = std::max(width, 1);
  texture->height = std::max(height, 1);
  texture->depth = depth;
  texture->format = format;
  texture->colorCount = std::max(colorCount, 1);
  texture->SetKept(true);
  return texture;
}

// Builds the GPU target on first use and again when the size has changed, which ends the life of
// the pointer given out before. Null without a device.
GpuRenderTarget* RenderTexture::target() {
  Window* window = Camera::window();
  if (!window || !window->gpu()) return nullptr;
  if (!target_ || target_->width() != width || target_->height() != height)
    target_ = std::make_unique<GpuRenderTarget>(std::max(width, 1), std::max(height, 1), format, depth,
                                                std::max(colorCount, 1));
  return target_.get();
}

// The result has the size of the region, row by row, and what lies off the texture stays
// transparent black. On a texture 100 wide, a region at x = -10 with width 30 reads columns 0 to
// 19 and puts them at 10 to 29 of each row.
std::vector<ByteColor> RenderTexture::ReadPixels(const PixelRect& region) {
  const int width = std::max(region.width, 0), height = std::max(region.height, 0);
  std::vector<ByteColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                ByteColor{0, 0, 0, 0});
  // The part of the region that lies on the texture.
  const int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
  // In 64 bits: a region far off the texture must not wrap round onto it.
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(region.x) + width, this->width));
  const int y1 =
      static_cast<int>(std::min<long long>(static_cast<long long>(region.y) + height, this->height));
  Window* window = Camera::window();
  // A texture that has never had a target gives the blank pixels; reading does not build one.
  if (x0 >= x1 || y0 >= y1 || !target_ || !window || !window->gpu()) return pixels;
  GpuDevice& gpu = *window->gpu();
  GpuRenderTarget* previous = gpu.target();
  gpu.SetTarget(target_.get());
  const std::vector<ByteColor> read = gpu.ReadPixels({x0, y0, x1 - x0, y1 - y0});
  // Reading switches the device to this texture, so the target that was bound before is put back.
  gpu.SetTarget(previous, window->width(), window->height());
  for (int y = y0; y < y1; ++y)
    std::copy_n(read.begin() + static_cast<std::ptrdiff_t>((y - y0) * (x1 - x0)), x1 - x0,
                pixels.begin() + static_cast<std::ptrdiff_t>((y - region.y) * width + (x0 - region.x)));
  return pixels;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, PixelFormat format) {
  Pool& p = *pool;
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Pooled textures may have been destroyed elsewhere, so dead handles go before the search
  // follows any.
  std::erase_if(p.textures, [](const Handle<RenderTexture>& t) { return !t; });
  for (const Handle<RenderTexture>& handle : p.textures) {
    RenderTexture* t = handle.get();
    if (!t->out_ && t->width == width && t->height == height && t->depth == depth && t->format == format) {
      // Nothing is cleared on reuse, so the borrower must not count on the contents.
      t->out_ = true;
      ++p.out;
      return t;
    }
  }
  // Create may throw for its size; the pool and its count are changed only after it succeeds.
  RenderTexture* made = Create(width, height, depth, format);
  made->temporary_ = true;
  made->out_ = true;
  p.textures.emplace_back(made);
  ++p.out;
  return made;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  // Null, textures that did not come from GetTemporary and second releases are ignored, so a
  // texture is counted back only once.
  if (!texture || !texture->temporary_ || !texture->out_) return;
  texture->out_ = false;
  --pool->out;
}

int RenderTexture::temporaryCount() { return pool->out; }

}  // namespace ormo::engine
