/*
 * Creates 2D textures, replaces parts of them and sets how they are sampled. The constructor
 * checks the data, allocates the first level, fills it when pixels are given, and finishes through
 * SetSampling; Upload later overwrites a rectangle in the same format. Each of these steps binds
 * the texture to the active unit and leaves it bound there, so the caller's previous 2D binding is
 * lost.
 */
#include "engine/gpu/gpu_texture.h"

#include "engine/base/error.h"
#include "engine/gpu/gl_api.h"
#include "engine/gpu/gpu_formats.h"

namespace ormo::engine {

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8:
      return 4;
    case PixelFormat::RGB8:
      return 3;
    case PixelFormat::A8:
      return 1;
    case PixelFormat::RGBAHalf:
      // Four channels of two bytes each.
      return 8;
  }
  return 4;
}

GpuTexture::GpuTexture(int width, int height, PixelFormat format, std::span<const uint8_t> pixels,
                       bool mipmaps)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), mipmaps_(mipmaps) {
  // Checked before any GL name exists, so throwing leaks nothing. RGB8 at 3 x 2 needs 18 bytes;
  // extra bytes are allowed. The size_t cast keeps the product out of int range limits.
  if (!pixels.empty() && pixels.size() < size_t(width_) * height_ * BytesPerPixel(format))
    throw Error("texture data of {} bytes is too short for {} x {}", pixels.size(), width_, height_);
  const GlFormat gl = ToGl(format);
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  // Rows are tightly packed, while GL assumes 4-byte alignment by default: a row of three RGB8
  // pixels is 9 bytes, but would be stepped over as 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, width_, height_, 0, gl.format, gl.type,
               pixels.empty() ? nullptr : pixels.data());
  if (format == PixelFormat::A8) {
    // Sampled as (1, 1, 1, a), so that glyph and mask textures tint like any other.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  }
  if (mipmaps_ && !pixels.empty()) glGenerateMipmap(GL_TEXTURE_2D);
  // Needed even for default sampling, because GL's initial minifying filter reads mipmaps, and a
  // texture with a single level would count as incomplete.
  SetSampling(mipmaps_ ? FilterMode::Trilinear : FilterMode::Bilinear, WrapMode::Clamp, WrapMode::Clamp);
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &name_); }

void GpuTexture::Upload(const PixelRect& region, std::span<const uint8_t> pixels) {
  if (region.width <= 0 || region.height <= 0) return;
  // The far edges may touch the border: in a texture 8 wide, x 6 with width 2 passes and width 3
  // throws. An empty region has already returned, wherever it lies.
  if (region.x < 0 || region.y < 0 || region.x + region.width > width_ || region.y + region.height > height_)
    throw Error("texture region {},{} {}x{} is outside {} x {}", region.x, region.y, region.width,
                region.height, width_, height_);
  if (pixels.size() < size_t(region.width) * region.height * BytesPerPixel(format_))
    throw Error("texture data of {} bytes is too short for {} x {}", pixels.size(), region.width,
                region.height);
  const GlFormat gl = ToGl(format_);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, gl.format, gl.type,
                  pixels.data());
}

void GpuTexture::SetSampling(FilterMode filter, WrapMode wrap_u, WrapMode wrap_v) {
  filter_ = filter;
  const auto wrap = [](WrapMode mode) {
    return mode == WrapMode::Repeat   ? GL_REPEAT
           : mode == WrapMode::Mirror ? GL_MIRRORED_REPEAT
                                      : GL_CLAMP_TO_EDGE;
  };
  // Without mipmaps there are no levels to blend, so Trilinear samples just like Bilinear.
  GLint min = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  if (mipmaps_)
    min = filter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                           : GL_LINEAR_MIPMAP_LINEAR;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // Magnifying reads the first level alone, so GL has no mipmap variants for this filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(wrap_u));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(wrap_v));
}

}  // namespace ormo::engine
