// PublicFunction: pictures of the screen.
#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "core/logger.h"
#include "engine/device/application.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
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

}  // namespace ormo::script
