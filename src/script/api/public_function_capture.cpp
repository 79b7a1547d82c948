// PublicFunction: pictures of the screen.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/logger.h"
#include "engine/device/application.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/time/time.h"
#include "render/post/mrt_support.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// Pictures without a path of their own go beside the player's data, named by the game time.
std::string DefaultPicturePath() {
  const std::filesystem::path folder =
      std::filesystem::path(engine::Application::persistentDataPath()) / PublicFunction::kScreenshotFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return (folder / fmt::format("{}.png", static_cast<float>(engine::Time::time()))).string();
}

}  // namespace

void PublicFunction::CaptureScreen(std::string path) {
  if (path.empty()) path = DefaultPicturePath();
  try {
    engine::Camera::SaveScreenshot(path);
  } catch (const std::exception& error) {
    core::Logger::LogError(
        fmt::format("[PublicFunction](CaptureScreen)save file failed: {} ({})", path, error.what()), true);
    return;
  }
  core::Logger::LogColor("save file success: " + path, kSavedColor);
}

engine::Texture* PublicFunction::CaptureCamera(engine::Camera* camera, const Rect& rect, std::string path) {
  if (!camera) return nullptr;
  const int width = std::max(ToInt(rect.width), 1);
  const int height = std::max(ToInt(rect.height), 1);
  engine::RenderTexture* target =
      engine::RenderTexture::Create(width, height, 0);  // refuses what cannot draw
  engine::GpuRenderTarget* const shown = camera->targetTexture;
  camera->targetTexture = target->target();
  // Without a graphics context nothing is drawn, and the picture stays black.
  if (camera->targetTexture) camera->Render();
  camera->targetTexture = shown;
  // The main camera that draws into the pair of targets goes back to drawing into them.
  if (render::MrtSupport* targets = render::MrtSupport::Instance();
      targets && targets->isActiveAndEnabled() && camera == engine::Camera::main())
    targets->ResetMrt();
  // The target is only rect's size, so rect's origin may move part of the read off it: that part is black.
  std::vector<ByteColor> pixels = target->ReadPixels({ToInt(rect.x), ToInt(rect.y), width, height});
  engine::Asset::Unload(target);
  for (ByteColor& pixel : pixels) pixel.a = 255;  // the picture has no alpha of its own

  auto* picture = engine::Asset::Make<engine::Texture>("CaptureCamera");
  picture->width = width;
  picture->height = height;
  picture->mipmaps = false;
  picture->pixels().resize(pixels.size() * engine::Texture::kBytesPerPixel);
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint8_t* at = &picture->pixels()[i * engine::Texture::kBytesPerPixel];
    at[0] = pixels[i].r, at[1] = pixels[i].g, at[2] = pixels[i].b, at[3] = pixels[i].a;
  }
  if (path.empty()) path = DefaultPicturePath();
  try {
    engine::WritePng(path, width, height, pixels);
  } catch (const std::exception& error) {
    core::Logger::LogError(
        fmt::format("[PublicFunction](CaptureCamera)save file failed: {} ({})", path, error.what()), true);
  }
  return picture;
}

}  // namespace ormo::script
