/*
 * Copies a whole texture into a region of another, either through the GPU or in the textures' own
 * pixels. Copy first checks formats and bounds, so both paths start from the same conditions. The
 * window's GPU device then decides which path runs.
 */
#include "engine/render/texture_copy.h"

#include <algorithm>

#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/device/system_info.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_texture.h"

namespace ormo::engine {

PixelFormat TextureCopy::FormatOf(const Texture& texture) {
  // The cast tells a render texture from the rest at run time; only that kind carries a format of
  // its own here.
  if (const auto* drawn = dynamic_cast<const RenderTexture*>(&texture)) return drawn->format;
  return PixelFormat::RGBA8;
}

bool TextureCopy::Supported() {
  // The support value is a set of bits, so Basic is tested alone and other bits do not matter.
  return (SystemInfo::copyTextureSupport() & static_cast<int>(CopyTextureSupport::Basic)) != 0;
}

void TextureCopy::Copy(const Texture& source, Texture& destination, int x, int y) {
  if (FormatOf(source) != FormatOf(destination))
    throw Error("cannot copy texture \"{}\" into \"{}\": pixel formats {} and {} differ", source.name(),
                destination.name(), int(FormatOf(source)), int(FormatOf(destination)));
  // An empty source ends here, before the bounds check, so it copies nothing and raises no error
  // even at a position outside the destination.
  if (source.width <= 0 || source.height <= 0) return;
  // A source may touch the far edge: 64 texels wide at x 192 fits a width of 256, while x 193
  // gives 257 and throws.
  if (x < 0 || y < 0 || x + source.width > destination.width || y + source.height > destination.height)
    throw Error("texture \"{}\" ({} x {}) does not fit at {},{} of \"{}\" ({} x {})", source.name(),
                source.width, source.height, x, y, destination.name(), destination.width, destination.height);

  Window* window = Camera::window();
  if (window && window->gpu()) {
    window->gpu()->CopyTexture(GpuResources::TextureOf(source), GpuResources::TextureOf(destination), x, y);
    return;
  }

  // Nothing is drawn: the texels live in the textures' own pixels.
  const size_t row = static_cast<size_t>(source.width) * Texture::kBytesPerPixel;
  // A source with fewer bytes than its size calls for leaves the destination untouched, as the row
  // loop would read past its end.
  if (source.pixels().size() < row * static_cast<size_t>(source.height)) return;
  const size_t destination_bytes =
      static_cast<size_t>(destination.width) * destination.height * Texture::kBytesPerPixel;
  // Growing keeps the bytes already there and fills the rest with zeros, so earlier copies survive
  // and each row below has room.
  if (destination.pixels().size() < destination_bytes) destination.pixels().resize(destination_bytes, 0);
  for (int line = 0; line < source.height; ++line) {
    const auto from = source.pixels().begin() + static_cast<std::ptrdiff_t>(row * line);
    const size_t to = (static_cast<size_t>(y + line) * destination.width + x) * Texture::kBytesPerPixel;
    std::copy(from, from + static_cast<std::ptrdiff_t>(row),
              destination.pixels().begin() + static_cast<std::ptrdiff_t>(to));
  }
}

}  // namespace ormo::engine
