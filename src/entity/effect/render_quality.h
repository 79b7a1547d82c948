// The scene's render quality as effects read it: 0 LOW to 3 PERFECT, or none when the scene has no render
// settings object. Main thread only.
#pragma once

#include <optional>

namespace ormo::entity {

std::optional<int> SceneRenderQuality();

}  // namespace ormo::entity
