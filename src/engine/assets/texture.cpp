#include "engine/assets/texture.h"

#include <stb_image.h>

#include <climits>

#include "engine/render/image.h"

namespace ormo::engine {

bool Texture::Decode(std::span<const uint8_t> encoded, Picture& picture) {
  if (encoded.empty() || encoded.size() > INT_MAX) return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels) || w <= 0 ||
      h <= 0 || w > kMaxSide || h > kMaxSide) {
    return false;
  }
  std::optional<Image> image = DecodeImage(encoded);
  if (!image) return false;
  picture.width = image->width;
  picture.height = image->height;
  if (image->format == PixelFormat::RGBA8) {
    picture.pixels = std::move(image->pixels);
    return true;
  }
  const size_t count = static_cast<size_t>(image->width) * image->height;
  picture.pixels.resize(count * kBytesPerPixel);
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) picture.pixels[i * 4 + c] = image->pixels[i * 3 + c];
    picture.pixels[i * 4 + 3] = 255;
  }
  return true;
}

bool Texture::LoadImage(std::span<const uint8_t> encoded) {
  Picture picture;
  if (!Decode(encoded, picture)) return false;
  width = picture.width;
  height = picture.height;
  pixels = std::move(picture.pixels);
  return true;
}

ByteColor Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * kBytesPerPixel];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, ByteColor color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * kBytesPerPixel];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace ormo::engine
