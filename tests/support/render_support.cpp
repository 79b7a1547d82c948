/*
 * Opens one headless window with its draw context on first use and hands out references to its
 * parts, so the tests share one GPU device and whatever state they leave in it.
 */
#include "tests/support/render_support.h"

#include <filesystem>
#include <memory>

#include "engine/device/window.h"
#include "tests/support/error_log.h"

namespace ormo::engine {
namespace {

// The order of the members matters: draw is built from the window's device, so window must be
// initialised first.
struct Offscreen {
  std::unique_ptr<Window> window =
      Window::Open({.title = "tests", .width = 64, .height = 64, .headless = true});
  std::unique_ptr<DrawContext> draw = std::make_unique<DrawContext>(*window->gpu());
};

Offscreen& Shared() {
  // Never deleted, so no graphics teardown runs among the static destructors at exit.
  static Offscreen* offscreen = new Offscreen;
  return *offscreen;
}

}  // namespace

GpuDevice& OffscreenGpu() { return *Shared().window->gpu(); }
Window& OffscreenWindow() { return *Shared().window; }
DrawContext& OffscreenDraw() { return *Shared().draw; }

std::string ArtifactPath(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / "ormo-test-pictures";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

std::vector<std::string> CaptureLog(const std::function<void()>& work) {
  const test::ErrorLog errors;
  work();
  return errors.texts();
}

}  // namespace ormo::engine
