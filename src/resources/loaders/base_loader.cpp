/*
 * Supplies the default shader routine, which only waits a frame, and the path helper that strips
 * extensions.
 */
#include "resources/loaders/i_loader.h"

namespace ormo::resources {
namespace {

engine::Routine WaitOneFrame() { co_await engine::NextFrame(); }

}  // namespace

engine::Routine BaseLoader::LoadShader(const std::string&, bool) { return WaitOneFrame(); }

std::string WithoutExtension(const std::string& path) {
  // Only the last extension goes: "ui/a.b.png" gives "ui/a.b".
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace ormo::resources
