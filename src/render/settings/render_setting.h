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
    type.Saved("frameRate", &RenderSetting::frameRate);
    type.Saved("ambientStrength", &RenderSetting::ambientStrength);
    type.Saved("ambientColor", &RenderSetting::ambientColor);
    type.Saved("shadowColor", &RenderSetting::shadowColor);
    type.Saved("fogParams", &RenderSetting::fogParams);
    type.Saved("renderQuality", &RenderSetting::renderQuality);
    type.Saved("lowCullDistance", &RenderSetting::lowCullDistance);
    type.Saved("mediumCullDistance", &RenderSetting::mediumCullDistance);
    type.Saved("highCullDistance", &RenderSetting::highCullDistance);
    type.Saved("perfectCullDistance", &RenderSetting::perfectCullDistance);
    type.Saved("enableWet", &RenderSetting::enableWet);
    type.Saved("wetFactor", &RenderSetting::wetFactor);
    type.Saved("wetColor", &RenderSetting::wetColor);
    type.Saved("wetSpecularColor", &RenderSetting::wetSpecularColor);
    type.Saved("wetSpecularStrength", &RenderSetting::wetSpecularStrength);
    type.Saved("wetSmoothness", &RenderSetting::wetSmoothness);
    type.Saved("rippleTex", &RenderSetting::rippleTex);
    type.Saved("rippleStrength", &RenderSetting::rippleStrength);
    type.Saved("rippleSpeed", &RenderSetting::rippleSpeed);
    type.Saved("rippleTiling", &RenderSetting::rippleTiling);
    type.Saved("rippleBumpScale", &RenderSetting::rippleBumpScale);
    type.Saved("wetBumpMap1", &RenderSetting::wetBumpMap1);
    type.Saved("wetBumpMap2", &RenderSetting::wetBumpMap2);
    type.Saved("wetBumpTilingOffset1", &RenderSetting::wetBumpTilingOffset1);
    type.Saved("wetBumpTilingOffset2", &RenderSetting::wetBumpTilingOffset2);
    type.Saved("wetBumpHeightScale", &RenderSetting::wetBumpHeightScale);
    type.Saved("thunderColor", &RenderSetting::thunderColor);
    type.Saved("thunderStrength", &RenderSetting::thunderStrength);
    type.Saved("thunderDirection", &RenderSetting::thunderDirection);
    type.Saved("pointLightColor", &RenderSetting::pointLightColor);
    type.Saved("pointLightPosition", &RenderSetting::pointLightPosition);
    type.Saved("pointLightStrength", &RenderSetting::pointLightStrength);
    type.Saved("pointLightRange", &RenderSetting::pointLightRange);
    type.Saved("pointLightEmissionDecrease", &RenderSetting::pointLightEmissionDecrease);
    type.Saved("pointLightGlobalMultiplier", &RenderSetting::pointLightGlobalMultiplier);
    type.Saved("postProcessProfile", &RenderSetting::postProcessProfile);
    type.Saved("openDepthMode", &RenderSetting::openDepthMode);
    type.Saved("fastRealtimeShadow", &RenderSetting::fastRealtimeShadow);
    type.Saved("noG2L", &RenderSetting::noG2L);
  }

 private:
  static engine::Camera* MainCamera();
};

}  // namespace ormo::render
