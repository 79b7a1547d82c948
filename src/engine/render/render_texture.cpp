#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/base/global.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/render/camera.h"

namespace ormo::engine {
namespace {

struct Pool {
  std::vector<Handle<RenderTexture>> textures;
  int out = 0;
};

Global<Pool> pool;

}  // namespace

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::Create(int width, int height, int depth, PixelFormat format, int colorCount) {
  auto* texture = Asset::Make<RenderTexture>("RenderTexture");
  texture->width = std::max(width, 1);
  texture->height = std::max(height, 1);
  texture->depth = depth;
  texture->format = format;
  texture->colorCount = std::max(colorCount, 1);
  texture->SetKept(true);
  return texture;
}

GpuRenderTarget* RenderTexture::target() {
  Window* window = Camera::window();
  if (!window || !window->gpu()) return nullptr;
  if (!target_ || target_->width() != width || target_->height() != height)
    target_ = std::make_unique<GpuRenderTarget>(std::max(width, 1), std::max(height, 1), format, depth,
                                                std::max(colorCount, 1));
  return target_.get();
}

void RenderTexture::ReleaseGpu() { target_.reset(); }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, PixelFormat format) {
  Pool& p = *pool;
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::erase_if(p.textures, [](const Handle<RenderTexture>& t) { return !t; });
  for (const Handle<RenderTexture>& handle : p.textures) {
    RenderTexture* t = handle.get();
    if (!t->out_ && t->width == width && t->height == height && t->depth == depth && t->format == format) {
      t->out_ = true;
      ++p.out;
      return t;
    }
  }
  RenderTexture* made = Create(width, height, depth, format);
  made->temporary_ = true;
  made->out_ = true;
  p.textures.emplace_back(made);
  ++p.out;
  return made;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!texture || !texture->temporary_ || !texture->out_) return;
  texture->out_ = false;
  --pool->out;
}

int RenderTexture::temporaryCount() { return pool->out; }

}  // namespace ormo::engine
