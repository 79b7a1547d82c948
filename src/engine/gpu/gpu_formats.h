// GL's names for our pixel formats. Only sources of this folder include it.
#pragma once

#include "engine/gpu/gl_api.h"
#include "engine/gpu/gpu_types.h"

namespace ormo::engine {

struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

inline GlFormat ToGl(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGB8:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case PixelFormat::A8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case PixelFormat::RGBAHalf:
      return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case PixelFormat::RGBA8:
      break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace ormo::engine
