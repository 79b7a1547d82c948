/*
 * Keeps the list of enabled lights, which the lights join and leave through OnEnable and
 * OnDisable, and the ambient colour and lightmaps of the whole scene. The ambient colour is also
 * handed to the shader globals when it is set.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/base/global.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"

namespace ormo::engine {
namespace {

struct Lighting {
  // Plain pointers that own nothing: a light has to pass through OnDisable before it is destroyed.
  std::vector<Light*> enabled;
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  std::vector<LightmapData> lightmaps;
};

Global<Lighting> lighting;

}  // namespace

std::vector<Light*> Light::GetLights(LightType type, int layer) {
  std::vector<Light*> found;
  for (Light* light : lighting->enabled) {
    if (light->type != type) continue;
    // Layer 3 tests bit value 8. Any negative layer skips the test, and layers above 31 match no
    // light, as the mask has no bit for them.
    if (layer >= 0 && (layer > 31 || !(light->cullingMask & (1 << layer)))) continue;
    found.push_back(light);
  }
  return found;
}

const std::vector<Light*>& Light::enabledLights() { return lighting->enabled; }

void Light::OnEnable() { lighting->enabled.push_back(this); }
void Light::OnDisable() { std::erase(lighting->enabled, this); }

Color LightingSettings::ambientLight() { return lighting->ambient; }

void LightingSettings::SetAmbientLight(const Color& color) {
  lighting->ambient = color;
  static const int id = PropertyId("ormo_AmbientLight");
  ShaderGlobals::SetColor(id, color);
}

std::vector<LightmapData> LightingSettings::lightmaps() { return lighting->lightmaps; }
// The pointer reaches into the shared list and lasts until the next SetLightmaps.
const LightmapData* LightingSettings::lightmap(int index) {
  const std::vector<LightmapData>& all = lighting->lightmaps;
  if (index < 0 || size_t(index) >= all.size() || !all[size_t(index)].lightmapColor) return nullptr;
  return &all[size_t(index)];
}

void LightingSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
  lighting->lightmaps = std::move(lightmaps);
}

}  // namespace ormo::engine
