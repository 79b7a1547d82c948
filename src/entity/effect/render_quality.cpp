#include "entity/effect/render_quality.h"

namespace ormo::entity {

// The render settings object comes with the rendering layer's scene settings; a scene without one reads as
// none, which every caller treats as "no limit".
std::optional<int> SceneRenderQuality() { return std::nullopt; }

}  // namespace ormo::entity
