/*
 * Reads the quality from the render settings instance as a plain int, or nullopt without one.
 */
#include "entity/effect/render_quality.h"

#include "render/settings/render_setting.h"

namespace ormo::entity {

std::optional<int> SceneRenderQuality() {
  const render::RenderSetting* setting = render::RenderSetting::Instance();
  if (!setting) return std::nullopt;
  return static_cast<int>(setting->renderQuality);
}

}  // namespace ormo::entity
