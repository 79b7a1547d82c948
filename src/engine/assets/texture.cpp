/*
 * Holds a picture as its encoded file or as RGBA8 pixels, and turns the first into the second on
 * demand. LoadImage reads only the header and stores the file; the first call of pixels(), also
 * from GetPixel or SetPixel, runs DecodeNow, which empties encoded_ and fills pixels_. LoadImage
 * and Decode both pass through ReadSize, so sizes are bounded before any decoding.
 */
#include "engine/assets/texture.h"

#include <stb_image.h>

#include <climits>

#include "engine/base/log.h"
#include "engine/render/image.h"

namespace ormo::engine {

bool Texture::ReadSize(std::span<const uint8_t> encoded, int& width, int& height) {
  // stb_image takes the length as an int, so longer input is refused before the cast.
  if (encoded.empty() || encoded.size() > INT_MAX) return false;
  int channels = 0;
  return stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height,
                               &channels) &&
         width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

bool Texture::Decode(std::span<const uint8_t> encoded, Picture& picture) {
  int w = 0, h = 0;
  if (!ReadSize(encoded, w, h)) return false;
  std::optional<Image> image = DecodeImage(encoded);
  if (!image) return false;
  picture.width = image->width;
  picture.height = image->height;
  if (image->format == PixelFormat::RGBA8) {
    picture.pixels = std::move(image->pixels);
    return true;
  }
  // Any other format is read as three bytes per pixel and made opaque: a 2 x 2 picture grows from
  // 12 bytes to 16.
  const size_t count = static_cast<size_t>(image->width) * image->height;
  picture.pixels.resize(count * kBytesPerPixel);
  const uint8_t* from = image->pixels.data();
  uint8_t* to = picture.pixels.data();
  for (size_t i = 0; i < count; ++i, from += 3, to += kBytesPerPixel) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 255;
  }
  return true;
}

bool Texture::LoadImage(std::span<const uint8_t> encoded) {
  int w = 0, h = 0;
  if (!ReadSize(encoded, w, h)) return false;
  width = w;
  height = h;
  pixels_.clear();
  encoded_.assign(encoded.begin(), encoded.end());
  return true;
}

void Texture::DecodeNow() const {
  Picture picture;
  // Taking the file out first means a damaged picture is tried and logged once per load, not at
  // each access.
  std::vector<uint8_t> encoded = std::move(encoded_);
  encoded_.clear();
  if (!Decode(encoded, picture) || picture.width != width || picture.height != height) {
    Log::Error("the picture of texture \"{}\" is damaged: its {} bytes do not decode to {} x {} pixels",
               name(), encoded.size(), width, height);
    pixels_.clear();
    return;
  }
  pixels_ = std::move(picture.pixels);
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (!encoded_.empty()) DecodeNow();
  return pixels_;
}

std::vector<uint8_t>& Texture::pixels() {
  if (!encoded_.empty()) DecodeNow();
  return pixels_;
}

ByteColor Texture::GetPixel(int x, int y) const {
  const size_t at = (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
  // Coordinates are tested before pixels() is called, so a read outside the picture does not start
  // a decode. The size test covers a texture without pixels, as after a failed decode.
  if (x < 0 || y < 0 || x >= width || y >= height || at + kBytesPerPixel > pixels().size())
    return {0, 0, 0, 0};
  const uint8_t* p = &pixels()[at];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, ByteColor color) {
  const size_t at = (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
  if (x < 0 || y < 0 || x >= width || y >= height || at + kBytesPerPixel > pixels().size()) return;
  uint8_t* p = &pixels()[at];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace ormo::engine
