// Pictures in memory and in files: decoding PNG and JPEG, encoding PNG and JPEG. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/gpu/gpu_types.h"
#include "engine/math/color.h"

namespace ormo::engine {

// Rows bottom first, as textures hold them.
struct Image {
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::RGBA8;
  std::vector<uint8_t> pixels;
};

// Null for data that is no picture of a known kind; never throws.
std::optional<Image> DecodeImage(std::span<const uint8_t> data);

// `pixels` has rows bottom first. Throws ormo::Error when the file cannot be written.
void WritePng(const std::string& path, int width, int height, std::span<const ByteColor> pixels);
std::vector<uint8_t> EncodePng(int width, int height, std::span<const ByteColor> pixels);
// Baseline JPEG of the colours (alpha dropped); quality 1 to 100.
std::vector<uint8_t> EncodeJpg(int width, int height, std::span<const ByteColor> pixels, int quality = 75);

}  // namespace ormo::engine
