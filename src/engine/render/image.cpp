/*
 * Converts between compressed pictures and pixel rows with the stb libraries, flipping rows both
 * ways because the engine keeps them bottom first while the files run from the top. The encoders
 * build the whole file in memory, and WritePng stores such a result on disk.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>

#include "engine/base/error.h"

namespace ormo::engine {
namespace {

// Called by stb with each piece of output, possibly many times for one picture, so it adds to the
// end of the vector.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const uint8_t> data) {
  // stb takes the length as an int, so larger data is refused before the casts below.
  if (data.empty() || data.size() > size_t(INT32_MAX)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data.data(), int(data.size()), &width, &height, &channels)) return std::nullopt;
  // Three channels stay RGB8; grey, grey with alpha and four channels are all expanded to RGBA8.
  const int wanted = channels == 3 ? 3 : 4;
  stbi_set_flip_vertically_on_load_thread(1);
  uint8_t* pixels = stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, wanted);
  if (!pixels) return std::nullopt;
  Image image{width, height, wanted == 3 ? PixelFormat::RGB8 : PixelFormat::RGBA8, {}};
  // A 3 x 2 RGB picture copies 18 bytes. The buffer belongs to stb and has to be released by its
  // own call.
  image.pixels.assign(pixels, pixels + size_t(width) * height * wanted);
  stbi_image_free(pixels);
  return image;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const ByteColor> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height)
    throw Error("cannot encode {} pixels as a {} x {} picture", pixels.size(), width, height);
  std::vector<uint8_t> out;
  // PNG rows go top first.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png_to_func(&Append, &out, width, height, 4, pixels.data(), width * 4))
    throw Error("PNG encoding of {} x {} failed", width, height);
  return out;
}

std::vector<uint8_t> EncodeJpg(int width, int height, std::span<const ByteColor> pixels, int quality) {
  // Surplus pixels are allowed and ignored; too few would make the encoder read past the span.
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height)
    throw Error("cannot encode {} pixels as a {} x {} picture", pixels.size(), width, height);
  std::vector<uint8_t> out;
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_jpg_to_func(&Append, &out, width, height, 4, pixels.data(), quality))
    throw Error("JPEG encoding of {} x {} failed", width, height);
  return out;
}

void WritePng(const std::string& path, int width, int height, std::span<const ByteColor> pixels) {
  // Encoding comes before the file is opened, so bad dimensions throw without truncating an
  // existing file.
  const std::vector<uint8_t> bytes = EncodePng(width, height, pixels);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The flush brings out errors still hidden in the buffer, and it also fails when the file could
  // not be opened.
  if (!file.flush()) throw Error("cannot write the picture {}", path);
}

}  // namespace ormo::engine
