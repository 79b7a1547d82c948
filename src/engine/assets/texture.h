// A picture as RGBA8 pixels, decoded from PNG or JPEG, with how it is sampled. Rows run from the bottom of
// the picture up, as texture coordinates and pixel positions do. A picture loaded from its file is decoded
// when its pixels are first wanted (drawn, read or written), so that a picture that is never shown, such as
// the splash of a run that draws nothing, costs only its header. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/gpu/gpu_types.h"
#include "engine/math/color.h"

namespace ormo::engine {

class Texture : public Asset {
 public:
  static constexpr int kBytesPerPixel = 4;

  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap_u = WrapMode::Repeat;
  WrapMode wrap_v = WrapMode::Repeat;
  bool mipmaps = false;

  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
  };
  // The largest side a picture may have, the largest that phones draw; larger ones are refused before they
  // are decoded.
  static constexpr int kMaxSide = 8192;

  // The size a PNG or JPEG gives in its header, when it is one of at most the largest side. Any thread.
  static bool ReadSize(std::span<const uint8_t> encoded, int& width, int& height);

  // Decodes a PNG or JPEG into RGBA8 rows, bottom row first. False when the bytes are no picture that can
  // be read. Any thread.
  static bool Decode(std::span<const uint8_t> encoded, Picture& picture);

  // Replaces size and pixels with the PNG or JPEG, whose pixels are decoded when first wanted. False, and
  // the texture unchanged, when the bytes are no picture that can be read or are too large. A file whose
  // header reads but whose body does not is logged as an error when it is decoded, and leaves no pixels.
  bool LoadImage(std::span<const uint8_t> encoded);

  // width * height * 4 bytes, or none; decoded first when the picture is still encoded.
  const std::vector<uint8_t>& pixels() const;
  std::vector<uint8_t>& pixels();
  // Whether the pixels wait to be decoded.
  bool encoded() const { return !encoded_.empty(); }
  // The memory the picture holds: its pixels, or its file while that waits to be decoded.
  size_t held_bytes() const { return pixels_.capacity() + encoded_.capacity(); }

  // Transparent black outside the picture; writes outside it are dropped.
  ByteColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, ByteColor color);

  static void Describe(auto& type) {
    type.Named("Texture");
    type.Base(of<Asset>);
    type.Field("width", &Texture::width, Says("the picture's width in pixels"));
    type.Field("height", &Texture::height, Says("the picture's height in pixels"));
    type.Method("GetPixel", &Texture::GetPixel,
                Says("x, y",
                     "the colour of the pixel at x, y (rows counted from the bottom), transparent black "
                     "outside the picture"));
    type.Method("SetPixel", &Texture::SetPixel,
                Says("x, y, color",
                     "sets the pixel at x, y (rows counted from the bottom) to the ByteColor; writes outside "
                     "the picture are dropped, and a texture already drawn keeps showing its old pixels"));
  }

 private:
  void DecodeNow() const;

  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<uint8_t> encoded_;  // the file, until it is decoded
};

}  // namespace ormo::engine
