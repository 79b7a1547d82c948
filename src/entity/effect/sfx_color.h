// SfxColor: recolours an effect from a script. Particle systems take the colour as their start colour and
// the renderers' materials take it in each colour property they have, through the renderers' property
// blocks (never material copies); each keeps its own alpha. Children are looked up once. Main thread only.
#pragma once

#include <vector>

#include "engine/object/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class SfxColor final : public engine::Component {
 public:
  // 0 to 255 each.
  void SetColor(int r, int g, int b);

  static void Describe(auto& type) {
    type.Named("SfxColor");
    type.Base(engine::of<engine::Component>);
    type.Method("SetColor", &SfxColor::SetColor, engine::Says("r, g, b", "tints the effect (0 to 255 each)"));
  }

 private:
  void FindChildren();

  std::vector<engine::Handle<engine::ParticleSystem>> particles_;
  std::vector<engine::Handle<engine::Renderer>> renderers_;  // mesh, skinned mesh and trail renderers
  bool found_ = false;
};

}  // namespace ormo::entity
