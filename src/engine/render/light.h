// Lights and the scene's baked lighting. A Light component lights the layers of its culling mask; the
// directional lights stand for the sun. LightingSettings holds what the whole scene shares: the ambient
// colour and the baked lightmaps. Shaders read them from the global properties. Main thread only.
#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace ormo::engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = kWhite;
  float intensity = 1;
  float range = 10;  // metres, for point and spot lights
  int cullingMask = -1;
  float shadowBias = 0.05f;

  // The enabled lights of that type on active objects whose culling mask holds `layer`; -1 takes every one.
  static std::vector<Light*> GetLights(LightType type, int layer);
  // Every enabled light of an active object, in the order they were enabled.
  static const std::vector<Light*>& enabledLights();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Light");
    type.Base(of<Component>);
    type.Saved("lightType", &Light::type);  // "type" names the class in content
    type.Saved("color", &Light::color);
    type.Saved("intensity", &Light::intensity);
    type.Saved("range", &Light::range);
    type.Saved("cullingMask", &Light::cullingMask);
    type.Saved("shadowBias", &Light::shadowBias);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("cullingMask", &Light::cullingMask);
    type.Field("shadowBias", &Light::shadowBias);
    type.Enum("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
  }
};

struct LightmapData {
  AssetRef<Texture> lightmapColor;
  AssetRef<Texture> shadowMask;
};

class LightingSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(const Color& color);
  // Copied on get and set.
  static std::vector<LightmapData> lightmaps();
  static void SetLightmaps(std::vector<LightmapData> lightmaps);
  // Entry `index` without a copy; null out of range or when it holds no lightmap.
  static const LightmapData* lightmap(int index);

  static void Describe(auto& type) {
    type.Named("LightingSettings");
    type.StaticProperty("ambientLight", &LightingSettings::ambientLight, &LightingSettings::SetAmbientLight);
  }
};

}  // namespace ormo::engine
