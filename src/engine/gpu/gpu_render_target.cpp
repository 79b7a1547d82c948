#include "engine/gpu/gpu_render_target.h"

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"

namespace ormo::engine {

GpuRenderTarget::GpuRenderTarget(int width, int height, PixelFormat format, int depth_bits, int color_count)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_bits_(depth_bits > 0 ? 24 : 0) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  std::vector<GLenum> buffers;
  for (int i = 0; i < std::max(color_count, 1); ++i) {
    auto& texture = colors_.emplace_back(std::make_unique<GpuTexture>(width_, height_, format));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, texture->name(), 0);
    buffers.push_back(GL_COLOR_ATTACHMENT0 + i);
  }
  glDrawBuffers(GLsizei(buffers.size()), buffers.data());
  if (depth_bits_) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    throw Error("render target {} x {} is incomplete (status {:#x})", width_, height_, status);
  }
}

GpuRenderTarget::~GpuRenderTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

}  // namespace ormo::engine
