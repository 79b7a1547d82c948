/*
 * Tints an effect in two ways: particle systems get a new start colour, and renderers get the
 * colour through a property block for each material slot. SetColor gathers the children on its
 * first call, then goes through both lists and passes one shared block from slot to slot.
 */
#include "entity/effect/sfx_color.h"

#include <array>

#include "engine/base/global.h"
#include "engine/effects/trail_renderer.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"

namespace ormo::entity {
namespace {

constexpr std::array<const char*, 6> kColorProperties = {"_TintColor", "_Color", "_Main_color",
                                                         "_gaoguang",  "_color", "_Edge_color"};

// names[i] and ids[i] describe the same property: materials are asked by name, blocks by id.
struct Shared {
  std::array<int, 6> ids{};
  std::array<std::string, 6> names;
  engine::MaterialPropertyBlock block;
  Shared() {
    for (std::size_t i = 0; i < kColorProperties.size(); ++i) {
      names[i] = kColorProperties[i];
      ids[i] = engine::PropertyId(kColorProperties[i]);
    }
  }
};

Global<Shared> shared;

}  // namespace

void SfxColor::FindChildren() {
  if (found_) return;
  // Set before the search, so an effect with no children to tint is not searched again.
  found_ = true;
  const engine::SceneObject& object = sceneObject();
  for (auto* system : object.GetComponentsInChildren<engine::ParticleSystem>(true))
    particles_.emplace_back(system);
  for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true))
    renderers_.emplace_back(renderer);
  for (auto* renderer : object.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    renderers_.emplace_back(renderer);
  for (auto* renderer : object.GetComponentsInChildren<engine::TrailRenderer>(true))
    renderers_.emplace_back(renderer);
}

void SfxColor::SetColor(int r, int g, int b) {
  FindChildren();
  // Out-of-range channels are clamped: 300 becomes 1 and -5 becomes 0, while 51 becomes 0.2.
  const Color c(Clamp01(r / 255.0f), Clamp01(g / 255.0f), Clamp01(b / 255.0f), 1);
  for (const auto& handle : particles_)
    if (engine::ParticleSystem* system = handle.get())
      system->startColor = Color(c.r, c.g, c.b, system->startColor.a);
  Shared& s = *shared;
  for (const auto& handle : renderers_) {
    engine::Renderer* renderer = handle.get();
    if (!renderer) continue;
    for (int slot = 0; slot < renderer->materialCount(); ++slot) {
      const engine::Material* material = renderer->sharedMaterials()[static_cast<std::size_t>(slot)];
      if (!material || (!material->shader && material->shader_name.empty())) continue;
      // The slot's current block is read first so that values other code put there survive the
      // write below.
      renderer->GetPropertyBlock(s.block, slot);
      for (std::size_t i = 0; i < s.ids.size(); ++i) {
        if (!material->HasProperty(s.names[i])) continue;
        // A block holds 0 for what it was never given: the material's own alpha stands until it was.
        const float alpha =
            s.block.HasProperty(s.ids[i]) ? s.block.GetColor(s.ids[i]).a : material->GetColor(s.names[i]).a;
        s.block.SetColor(s.ids[i], Color(c.r, c.g, c.b, alpha));
      }
      renderer->SetPropertyBlock(s.block, slot);
      // The block is shared by all instances, so it is emptied before the next slot uses it.
      s.block.Clear();
    }
  }
}

}  // namespace ormo::entity
