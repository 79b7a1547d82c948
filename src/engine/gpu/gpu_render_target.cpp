/*
 * Builds framebuffers in two ways: one constructor creates its own colour textures and depth
 * buffer, the other attaches those of existing targets. Both save the caller's framebuffer
 * binding, attach everything to a new framebuffer, and end in Finish, which checks it and restores
 * the binding. Since a constructor that throws never reaches the destructor, the failure paths
 * release GL names themselves.
 */
#include "engine/gpu/gpu_render_target.h"

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"

namespace ormo::engine {
namespace {

void Finish(uint32_t& framebuffer, GLint bound, int width, int height) {
  // The check looks at the bound framebuffer, so it has to come before the caller's binding is put
  // back.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    throw Error("render target {} x {} is incomplete (status {:#x})", width, height, status);
  }
}

}  // namespace

// Sizes below 1 become 1, and any positive depth_bits becomes 24, so asking for 16 also reports
// 24.
GpuRenderTarget::GpuRenderTarget(int width, int height, PixelFormat format, int depth_bits, int color_count)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_bits_(depth_bits > 0 ? 24 : 0) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  std::vector<GLenum> buffers;
  for (int i = 0; i < std::max(color_count, 1); ++i) {
    auto& texture = colors_.emplace_back(std::make_unique<GpuTexture>(width_, height_, format));
    attached_.push_back(texture.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, texture->name(), 0);
    buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
  }
  // A new framebuffer object draws to its first colour attachment alone until this list names the
  // others.
  glDrawBuffers(GLsizei(buffers.size()), buffers.data());
  if (depth_bits_) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  try {
    Finish(framebuffer_, bound, width_, height_);
  } catch (...) {
    // Finish has already deleted the framebuffer. A name of 0, when no depth buffer was made, is
    // ignored by GL, and the textures are freed by their unique_ptrs.
    glDeleteRenderbuffers(1, &depth_);
    throw;
  }
}

GpuRenderTarget::GpuRenderTarget(const std::vector<GpuRenderTarget*>& colors, GpuRenderTarget* depth)
    : width_(colors.empty() || !colors[0] ? 1 : colors[0]->width()),
      height_(colors.empty() || !colors[0] ? 1 : colors[0]->height()),
      depth_bits_(depth ? depth->depth_bits() : 0),
      depth_(depth ? depth->depth_ : 0),
      owns_depth_(false) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  std::vector<GLenum> buffers;
  for (GpuRenderTarget* source : colors) {
    if (!source) continue;
    // Null entries leave no gap: {A, null, B} puts A on attachment 0 and B on attachment 1. The
    // index is read before the push, so it is the slot about to be filled.
    const auto index = GLenum(attached_.size());
    attached_.push_back(&source->color());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_TEXTURE_2D,
                           source->color().name(), 0);
    buffers.push_back(GL_COLOR_ATTACHMENT0 + index);
  }
  glDrawBuffers(GLsizei(buffers.size()), buffers.data());
  if (depth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (attached_.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    glDeleteFramebuffers(1, &framebuffer_);
    throw Error("a render target needs a colour buffer");
  }
  // On failure there is no more to free than the framebuffer, as the depth buffer belongs to
  // another target.
  Finish(framebuffer_, bound, width_, height_);
}

GpuRenderTarget::~GpuRenderTarget() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_ && owns_depth_) glDeleteRenderbuffers(1, &depth_);
}

}  // namespace ormo::engine
