// Shared by the tests that draw: one offscreen graphics context for the whole program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/gpu/gpu_device.h"
#include "engine/render/draw_context.h"

namespace ormo::engine {

class Window;

GpuDevice& OffscreenGpu();
Window& OffscreenWindow();
DrawContext& OffscreenDraw();
// Where a test leaves pictures to look at: ormo-test-pictures/ in the system's temporary folder.
std::string ArtifactPath(const std::string& name);
// The texts of the engine log's error records written while `work` ran.
std::vector<std::string> CaptureLog(const std::function<void()>& work);

}  // namespace ormo::engine
