// RenderSetting: the scene's render-quality object. Each scene carries one; while its scene is loaded it
// owns the client's global render state: it pushes its values into the `_VK_` shader properties and the
// `VELK_` keywords, configures the main camera (culling mask, HDR, depth texture, per-layer cull distances)
// and the engine's quality settings, and switches bloom, colour grading and the sun shadows by its render
// quality, the one knob the rest of the client turns.
//
// Several may be enabled at once (scenes loaded additively): they are kept in order of enabling, and the
// first is RenderSetting::Instance(). Only that one is ever pushed: in full when it becomes first, and in
// parts when scene effects change its fog, ambient, wetness, thunder or point light.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/scene/component.h"
#include "render/settings/render_records.h"

namespace ormo::engine {
class Camera;
}

namespace ormo::render {

class RenderSetting : public engine::Component {
 public:
  int frameRate = 30;
  float ambientStrength = 1;
  Color ambientColor{1, 1, 1, 1};
  Color shadowColor{0.1f, 0.1f, 0.1f, 1};
  FogParams fogParams;
  bool allowHDR = true;
  bool allowBloom = true;
  bool allowColorGrading = true;
  RenderQuality renderQuality = RenderQuality::PERFECT;
  CullDistanceInfo lowCullDistance{90, 24, 24, 27.5f, 2, 2};
  CullDistanceInfo mediumCullDistance{150, 26, 26, 28, 128, 64};
  CullDistanceInfo highCullDistance{300, 32, 32, 32, 256, 128};
  CullDistanceInfo perfectCullDistance{300, 32, 32, 32, 256, 128};
  bool enableWet = false;
  float wetFactor = 1;
  Color wetColor{155 / 255.f, 155 / 255.f, 155 / 255.f, 1};
  Color wetSpecularColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
  float wetSpecularStrength = 3;
  float wetSmoothness = 2;
  engine::AssetRef<engine::Texture> rippleTex;
  float rippleStrength = 1;
  float rippleSpeed = 1;
  float rippleTiling = 0.5f;
  float rippleBumpScale = 1;
  engine::AssetRef<engine::Texture> wetBumpMap1;
  engine::AssetRef<engine::Texture> wetBumpMap2;
  Vector4 wetBumpTilingOffset1{1, 1, 0.5f, 0.5f};
  Vector4 wetBumpTilingOffset2{1, 1, -0.5f, -0.5f};
  float wetBumpHeightScale = 1;
  Color thunderColor{155 / 255.f, 155 / 255.f, 155 / 255.f, 1};
  float thunderStrength = 0;
  Vector3 thunderDirection{0, -1, 0};
  Color pointLightColor{0, 0, 0, 1};
  Vector3 pointLightPosition{0, 0, 0};
  float pointLightStrength = 0;
  float pointLightRange = 10;
  float pointLightEmissionDecrease = 0.3f;
  float pointLightGlobalMultiplier = 1;
  // The scene's profile, as content holds it: a profile or its JSON. The scene camera's stack gets a copy.
  engine::AssetRef<engine::PostProcessProfile> postProcessProfile;
  bool openDepthMode = false;
  bool fastRealtimeShadow = false;
  bool noG2L = false;

  // The first enabled render-settings object, or null.
  static RenderSetting* Instance();

  void UpdateAll();
  void UpdateRenderQuality(RenderQuality quality);
  void UpdateAmbientAndShadow();
  void UpdateFog();
  void UpdateWet();
  void UpdateThunder(const Color& color, const Vector3& direction);
  void UpdateThunderStrength(float strength);
  void UpdateThunderDefault();
  void UpdatePointLight(const Color& color, float range, float strength, const Vector3& position);
  void UpdatePointLightDefault();
  void UpdateMainCameraWhenMask(bool mask);
  void UpdateBloom();
  void CloseBloomTemporary();
  void UpdateColorGrading();
  void UpdateHDR();
  void UpdateShaderQuality();
  static void UpdateSunShadow();
  void UpdateCameraDepth();
  void UpdateCameraDefault();
  void UpdateEffectLayers();
  void UpdateCullDistances();
  static void UpdateDefaultQualitySetting();
  void UpdateGammaToLinearCal();
  void UpdateFrameRate();
  void UpdateMSAA() {}

  static bool IsSupportHDR();
  static bool IsSupportPostProcess();
  static bool IsSupportColorGrading() { return IsSupportPostProcess(); }
  static bool IsSupportShadow();
  static bool IsSupportFog() { return IsSupportShadow(); }
  static void EnableAllPostprocessing(bool isEnabled);

  // The masks by layer name, -1 (all layers) until the first enable computes them.
  static int maskMainCamera();
  static int maskOnlyScene();
  // The cull distances of a quality.
  const CullDistanceInfo& CullDistancesOf(RenderQuality quality) const;
  // The bloom tier that the post-processing stack follows: by the current object's quality.
  static engine::BloomTier BloomTierFor(const RenderSetting* setting);
  // Texels on a side of the sun's shadow map, by the object's quality: below perfect quality the shadows
  // only show in near-shadow mode, over a small area that needs fewer.
  static int ShadowResolutionFor(const RenderSetting* setting);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("RenderSetting");
    type.Base(engine::of<engine::Component>);
    type.Saved("frameRate", &RenderSetting::frameRate, engine::Says("the frame rate the scene aims at"));
    type.Saved("ambientStrength", &RenderSetting::ambientStrength,
               engine::Says("the ambient light's strength"));
    type.Saved("ambientColor", &RenderSetting::ambientColor, engine::Says("the ambient light's colour"));
    type.Saved("shadowColor", &RenderSetting::shadowColor, engine::Says("the shadow colour"));
    type.Saved("fogParams", &RenderSetting::fogParams, engine::Says("the scene's fog"));
    type.Saved("renderQuality", &RenderSetting::renderQuality, engine::Says("the quality in use"));
    type.Saved("lowCullDistance", &RenderSetting::lowCullDistance,
               engine::Says("draw distances at LOW quality"));
    type.Saved("mediumCullDistance", &RenderSetting::mediumCullDistance,
               engine::Says("draw distances at MEDIUM quality"));
    type.Saved("highCullDistance", &RenderSetting::highCullDistance,
               engine::Says("draw distances at HIGH quality"));
    type.Saved("perfectCullDistance", &RenderSetting::perfectCullDistance,
               engine::Says("draw distances at PERFECT quality"));
    type.Saved("enableWet", &RenderSetting::enableWet, engine::Says("the ground looks wet"));
    type.Saved("wetFactor", &RenderSetting::wetFactor, engine::Says("wetness, 0 dry to 1 fully wet"));
    type.Saved("wetColor", &RenderSetting::wetColor, engine::Says("the wet ground's colour"));
    type.Saved("wetSpecularColor", &RenderSetting::wetSpecularColor, engine::Says("its shine's colour"));
    type.Saved("wetSpecularStrength", &RenderSetting::wetSpecularStrength,
               engine::Says("its shine's strength"));
    type.Saved("wetSmoothness", &RenderSetting::wetSmoothness, engine::Says("its smoothness"));
    type.Saved("rippleTex", &RenderSetting::rippleTex, engine::Says("the rain ripples' texture"));
    type.Saved("rippleStrength", &RenderSetting::rippleStrength, engine::Says("the ripples' strength"));
    type.Saved("rippleSpeed", &RenderSetting::rippleSpeed, engine::Says("the ripples' speed"));
    type.Saved("rippleTiling", &RenderSetting::rippleTiling, engine::Says("the ripples' tiling"));
    type.Saved("rippleBumpScale", &RenderSetting::rippleBumpScale, engine::Says("the ripples' bump scale"));
    type.Saved("wetBumpMap1", &RenderSetting::wetBumpMap1, engine::Says("the first wet bump map"));
    type.Saved("wetBumpMap2", &RenderSetting::wetBumpMap2, engine::Says("the second wet bump map"));
    type.Saved("wetBumpTilingOffset1", &RenderSetting::wetBumpTilingOffset1,
               engine::Says("the first bump map's tiling and offset"));
    type.Saved("wetBumpTilingOffset2", &RenderSetting::wetBumpTilingOffset2,
               engine::Says("the second bump map's tiling and offset"));
    type.Saved("wetBumpHeightScale", &RenderSetting::wetBumpHeightScale, engine::Says("the bumps' height"));
    type.Saved("thunderColor", &RenderSetting::thunderColor, engine::Says("the thunder flash's colour"));
    type.Saved("thunderStrength", &RenderSetting::thunderStrength,
               engine::Says("the thunder flash's strength"));
    type.Saved("thunderDirection", &RenderSetting::thunderDirection,
               engine::Says("the thunder flash's direction"));
    type.Saved("pointLightColor", &RenderSetting::pointLightColor,
               engine::Says("the scene's point light's colour"));
    type.Saved("pointLightPosition", &RenderSetting::pointLightPosition, engine::Says("its position"));
    type.Saved("pointLightStrength", &RenderSetting::pointLightStrength, engine::Says("its strength"));
    type.Saved("pointLightRange", &RenderSetting::pointLightRange, engine::Says("its reach"));
    type.Saved("pointLightEmissionDecrease", &RenderSetting::pointLightEmissionDecrease,
               engine::Says("how much it dims emission"));
    type.Saved("pointLightGlobalMultiplier", &RenderSetting::pointLightGlobalMultiplier,
               engine::Says("scales every point light's strength"));
    type.Saved("postProcessProfile", &RenderSetting::postProcessProfile,
               engine::Says("the scene's post-processing profile, by asset path"));
    type.Saved("openDepthMode", &RenderSetting::openDepthMode,
               engine::Says("the main camera draws a depth texture"));
    type.Saved("fastRealtimeShadow", &RenderSetting::fastRealtimeShadow,
               engine::Says("characters cast no sun shadows"));
    type.Saved("noG2L", &RenderSetting::noG2L,
               engine::Says("switches the shaders' gamma-to-linear step off"));
  }

 private:
  static engine::Camera* MainCamera();
};

}  // namespace ormo::render
