/*
 * Start launches a routine that waits for the end of the frame, fills a temporary texture with
 * random opaque pixels, reads them back, encodes them as JPEG and writes the file. The texture
 * lives only until its pixels have been copied out.
 */
#include "app/dev/export_jpg.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/device/application.h"
#include "engine/device/random.h"
#include "engine/render/image.h"

namespace ormo::app {

void ExportJPG::Start() { StartRoutine(Export()); }

engine::Routine ExportJPG::Export() {
  co_await engine::EndOfFrame();
  auto* texture = engine::Asset::Make<engine::Texture>("Test");
  texture->width = kSide;
  texture->height = kSide;
  // The storage must have its full size before SetPixel writes into it.
  texture->pixels().resize(size_t(kSide) * kSide * engine::Texture::kBytesPerPixel);
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      const Color color{engine::Random::value(), engine::Random::value(), engine::Random::value(), 1};
      texture->SetPixel(x, y, ByteColor::From(color));
    }
  // Row by row, with x running fastest: pixel (3, 2) lands at index 403.
  std::vector<ByteColor> pixels(size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels[size_t(y) * kSide + x] = texture->GetPixel(x, y);
  engine::Asset::Unload(texture);
  const std::vector<uint8_t> bytes = engine::EncodeJpg(kSide, kSide, pixels);

  // Joined as text, since kFile starts with a slash and a path join could drop the data folder.
  const std::filesystem::path file = engine::Application::dataPath() + kFile;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Error("'{}' could not be written", file.string());
}

}  // namespace ormo::app
