// LightMapChangeEffect: switches the scene between prepared lighting sets (lightmaps, sun light, ambient,
// fog, shadow colour and the objects that belong to each set) by index. Scripts switch it through
// PublicFunction.SetSceneLightMapActiveIndex, which finds the enabled component through Instance().
//
// What a switch writes into the engine (lightmaps, ambient, the sun's colour) stays until the next switch
// or scene change. Main thread only.
#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::render {

struct LightmapInfo {
  Color lightColor{1, 235 / 255.f, 4 / 255.f, 1};
  float lightIntensity = 1;
  engine::AssetRef<engine::Texture> lightmapColor;
  engine::AssetRef<engine::Texture> shadowMask;
  Color lightmapAmbientColor{0, 0, 0, 1};
  Color fogColor{0, 0, 0, 1};
  float fogDensity = 1;
  float fogStartDistance = 28;  // metres
  float fogIncreaseRange = 50;
  float fogStartHeight = -100;
  float fogHeightDecreaseRange = 85;
  float ambientStrength = 1;
  Color ambientColor{1, 1, 1, 1};
  Color shadowColor{0.5f, 0.5f, 0.5f, 1};
  std::vector<engine::Handle<engine::SceneObject>> sceneObjectList;

  static void Describe(auto& type) {
    type.Named("LightmapInfo");
    type.Saved("lightColor", &LightmapInfo::lightColor, engine::Says("the sun's colour"));
    type.Saved("lightIntensity", &LightmapInfo::lightIntensity, engine::Says("the sun's strength"));
    type.Saved("lightmapColor", &LightmapInfo::lightmapColor, engine::Says("the lightmap"));
    type.Saved("shadowMask", &LightmapInfo::shadowMask, engine::Says("the shadow mask"));
    type.Saved("lightmapAmbientColor", &LightmapInfo::lightmapAmbientColor,
               engine::Says("the lightmap's ambient colour"));
    type.Saved("fogColor", &LightmapInfo::fogColor, engine::Says("the fog's colour"));
    type.Saved("fogDensity", &LightmapInfo::fogDensity, engine::Says("the fog's density"));
    type.Saved("fogStartDistance", &LightmapInfo::fogStartDistance,
               engine::Says("where the fog begins, in metres"));
    type.Saved("fogIncreaseRange", &LightmapInfo::fogIncreaseRange,
               engine::Says("the distance over which it thickens"));
    type.Saved("fogStartHeight", &LightmapInfo::fogStartHeight, engine::Says("the height where it begins"));
    type.Saved("fogHeightDecreaseRange", &LightmapInfo::fogHeightDecreaseRange,
               engine::Says("the height over which it thins"));
    type.Saved("ambientStrength", &LightmapInfo::ambientStrength,
               engine::Says("the ambient light's strength"));
    type.Saved("ambientColor", &LightmapInfo::ambientColor, engine::Says("the ambient light's colour"));
    type.Saved("shadowColor", &LightmapInfo::shadowColor, engine::Says("the shadow colour"));
    type.Saved("sceneObjectList", &LightmapInfo::sceneObjectList,
               engine::Says("objects shown only with this lighting set"));
  }
};

class LightMapChangeEffect : public engine::Component {
 public:
  engine::Handle<engine::Light> castShadowLight;
  std::vector<LightmapInfo> lightmapInfoList;
  int activeIndex = -1;

  // The enabled component, or null.
  static LightMapChangeEffect* Instance();

  // Makes set `index` active; an index out of range is stored and changes nothing else.
  void SwitchLightmap(int index);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("LightMapChangeEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("castShadowLight", &LightMapChangeEffect::castShadowLight, engine::Says("the scene's sun"));
    type.Saved("lightmapInfoList", &LightMapChangeEffect::lightmapInfoList,
               engine::Says("the scene's lighting sets"));
    type.Saved("activeIndex", &LightMapChangeEffect::activeIndex,
               engine::Says("the lighting set in use (-1 none)"));
  }
};

}  // namespace ormo::render
