/*
 * Turns the fields of the first enabled settings object into shader globals, main camera state and
 * engine-wide quality values. Objects join and leave one shared list, and both joining and leaving
 * can end in UpdateAll, the full push. UpdateRenderQuality is the part of it that can also run
 * alone: it derives the allow flags from the quality, and the HDR, bloom and grading steps then
 * clear a flag the device cannot support before applying it. The order of the camera steps
 * matters, because one resets the whole culling mask and a later one trims it by quality.
 */
#include "render/settings/render_setting.h"

#include <algorithm>

#include "core/world/base_predefine.h"
#include "core/world/layer_mask.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/system_info.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"
#include "render/post/camera_stack.h"

namespace ormo::render {
namespace {

using engine::PropertyId;
using engine::ShaderGlobals;

// One threshold gates HDR, post-processing, shadow support and the two upper quality keywords, so
// changing it moves all of them together.
constexpr int kShaderLevelForEffects = 30;
// The design height at which fog distances are taken as written; UpdateFog scales the start
// distance up from here and never down.
constexpr float kReferenceDesignHeight = 750;

// The global properties, resolved to ids once.
struct Ids {
  int shadowColor = PropertyId("_VK_ShadowColor");
  int ambientStrength = PropertyId("_VK_AmbientStrength");
  int ambientColor = PropertyId("_VK_AmbientColor");
  int fogColor = PropertyId("_VK_FogColor");
  int fogDensity = PropertyId("_VK_FogDensity");
  int fogRange = PropertyId("_VK_FogRangeVector");
  int fogHeight = PropertyId("_VK_FogHeightVector");
  int wetFactor = PropertyId("_VK_WetFactor");
  int wetColor = PropertyId("_VK_WetColor");
  int wetSpecularColor = PropertyId("_VK_WetSpecularColor");
  int wetSpecularStrength = PropertyId("_VK_WetSpecularStrength");
  int wetSmoothness = PropertyId("_VK_WetSmoothness");
  int rippleTex = PropertyId("_VK_WetRippleTex");
  int rippleStrength = PropertyId("_VK_WetRippleStrength");
  int rippleSpeed = PropertyId("_VK_WetRippleSpeed");
  int rippleTiling = PropertyId("_VK_WetRippleTiling");
  int rippleBumpScale = PropertyId("_VK_WetRippleBumpScale");
  int bump1 = PropertyId("_VK_WetBumpMap1");
  int bump2 = PropertyId("_VK_WetBumpMap2");
  int bumpTiling1 = PropertyId("_VK_WetBumpTilingOffset1");
  int bumpTiling2 = PropertyId("_VK_WetBumpTilingOffset2");
  int bumpHeight = PropertyId("_VK_WetBumpHeightScale");
  int thunderColor = PropertyId("_VK_ThunderColor");
  int thunderStrength = PropertyId("_VK_ThunderStrength");
  int thunderDirection = PropertyId("_VK_ThunderDirection");
  int pointColor = PropertyId("_VK_PointLightColor");
  int pointRange = PropertyId("_VK_PointLightRange");
  int pointStrength = PropertyId("_VK_PointLightStrength");
  int pointPosition = PropertyId("_VK_PointLightPosition");
  int pointDecrease = PropertyId("_VK_PointLightEmissionDecrease");
};

// A function-local static, so the names are resolved on the first push and not during static
// initialisation.
const Ids& ids() {
  static const Ids value;
  return value;
}

// Handles can outlive their objects, so readers of the list must expect dead entries. Both masks
// start at -1, every bit set, until OnEnable fills them.
struct Shared {
  std::vector<engine::Handle<RenderSetting>> enabled;
  int maskMainCamera = -1;
  int maskOnlyScene = -1;
};

Global<Shared> shared;

// The bit of a named layer; an unknown name adds nothing.
int Bit(std::string_view name) {
  const int layer = core::LayerMask::LayerNumber(name);
  // Layer 5 gives 32. The range check keeps the shift defined, and shifting an unsigned 1 keeps it
  // so for layer 31 too.
  return layer >= 0 && layer < 32 ? int(1u << layer) : 0;
}

int MaskOf(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) mask |= Bit(name);
  return mask;
}

const char* const kKeywordMedium = "VELK_QUALITY_MEDIUM";
const char* const kKeywordHigh = "VELK_QUALITY_HIGH";
const char* const kKeywordPerfect = "VELK_QUALITY_PERFECT";
const char* const kKeywordWet = "VELK_WET";
const char* const kKeywordNoG2L = "VELK_RENDERSETTING_NO_G2L";

}  // namespace

// Looked up on the first call and kept, so the layer table must be ready by then; a miss is
// remembered as well.
int LayerDefine::LAYER_KING() {
  static const int layer = core::LayerMask::LayerNumber("King");
  return layer;
}

// Skips dead handles without erasing them, so a destroyed first object gives way at once to the
// next live one.
RenderSetting* RenderSetting::Instance() {
  for (const auto& handle : shared->enabled)
    if (RenderSetting* setting = handle.get()) return setting;
  return nullptr;
}

int RenderSetting::maskMainCamera() { return shared->maskMainCamera; }
int RenderSetting::maskOnlyScene() { return shared->maskOnlyScene; }

engine::Camera* RenderSetting::MainCamera() { return engine::Camera::main(); }

void RenderSetting::OnEnable() {
  // The callback captures nothing and asks for Instance() when it is called, so it follows
  // whichever object is first at that time and copes with there being none.
  engine::PostProcessStack::SetBloomTierSource([] { return BloomTierFor(Instance()); });
  // Spring bones run only from high quality up while a render settings object is in the scene.
  engine::BonePhysics::canOpenPhysics() = [] {
    const RenderSetting* setting = Instance();
    return !setting || setting->renderQuality >= RenderQuality::HIGH;
  };
  Shared& s = *shared;
  // Walks backwards so that an erase shifts only entries already visited.
  for (size_t i = s.enabled.size(); i-- > 0;)
    if (!s.enabled[i]) s.enabled.erase(s.enabled.begin() + long(i));
  // Enabling an object that is already listed must not add it twice, or the count below would be
  // wrong.
  const bool listed = std::any_of(s.enabled.begin(), s.enabled.end(),
                                  [&](const engine::Handle<RenderSetting>& h) { return h.get() == this; });
  if (!listed) s.enabled.emplace_back(this);
  // An object that joins behind others pushes nothing here; it gets its turn from OnDisable once
  // those before it are gone.
  if (s.enabled.size() == 1) UpdateAll();
  // The sun never lights the UI layers.
  const int ui = MaskOf({"UI", "UI2", "UI3D"});
  // Clears bits on the directional lights found at this moment; OnDisable does not put them back.
  for (engine::Light* light : engine::Light::GetLights(engine::LightType::Directional, -1))
    light->cullingMask &= ~ui;
  // All three effect layers are in this mask whatever the quality; UpdateEffectLayers takes out
  // the ones the quality does not allow.
  s.maskMainCamera =
      MaskOf({"Default", "Ignore Raycast", "Water", "Skybox", "HeadWear", "Effect", "EffectHigh",
              "EffectPerfect", "King", "Player", "Monster", "Boss", "Mount", "Npc", "Dynamic"});
  s.maskOnlyScene = MaskOf({"Default", "Ignore Raycast", "Water", "Skybox"});
}

void RenderSetting::OnDisable() {
  Shared& s = *shared;
  std::erase_if(s.enabled, [&](const engine::Handle<RenderSetting>& h) { return !h || h.get() == this; });
  // The new first object overwrites what the old one left. The push also runs when the first
  // object has not changed, which puts thunder and the point light back to their defaults. With no
  // object left, the globals keep their last values.
  if (RenderSetting* first = Instance()) first->UpdateAll();
}

// The thunder and point light steps reset those fields to neutral values, so what content saved in
// them does not survive this call.
void RenderSetting::UpdateAll() {
  UpdateAmbientAndShadow();
  UpdateFog();
  UpdateDefaultQualitySetting();
  UpdateThunderDefault();
  UpdatePointLightDefault();
  UpdateRenderQuality(renderQuality);
  UpdateGammaToLinearCal();
}

// Safe to repeat with the same value, since the flags are derived afresh each time. Ambient, fog
// and the engine quality values are not touched, so a caller that changes those fields must push
// them itself.
void RenderSetting::UpdateRenderQuality(RenderQuality quality) {
  renderQuality = quality;
  // MEDIUM gets HDR and bloom but no colour grading. These are only wishes: UpdateHDR, UpdateBloom
  // and UpdateColorGrading below may turn them off, so they must be set first.
  allowHDR = allowBloom = quality != RenderQuality::LOW;
  allowColorGrading = quality == RenderQuality::HIGH || quality == RenderQuality::PERFECT;
  // Overwrites the field just before UpdateFrameRate sends it, so another value set there lasts
  // only until the next quality push.
  frameRate = 30;
  UpdateSunShadow();
  UpdateHDR();
  UpdateBloom();
  UpdateShaderQuality();
  UpdateFrameRate();
  UpdateCameraDepth();
  // Must come before UpdateEffectLayers: this writes the full mask, and in the other order the
  // layers removed for the quality would come back.
  UpdateCameraDefault();
  UpdateEffectLayers();
  UpdateCullDistances();
  UpdateWet();
  UpdateColorGrading();
}

void RenderSetting::UpdateAmbientAndShadow() {
  const Ids& id = ids();
  ShaderGlobals::SetColor(id.shadowColor, shadowColor);
  ShaderGlobals::SetFloat(id.ambientStrength, ambientStrength);
  ShaderGlobals::SetColor(id.ambientColor, ambientColor);
}

void RenderSetting::UpdateFog() {
  const Ids& id = ids();
  const FogParams& fog = fogParams;
  // A reference height of 1500 gives 2, while 600 would give 0.8 and is raised to 1.
  const float design =
      std::max(1.f, float(core::BASE_PREDEFINE::REF_DESIGN_HEIGHT()) / kReferenceDesignHeight);
  ShaderGlobals::SetColor(id.fogColor, fog.fogColor);
  ShaderGlobals::SetFloat(id.fogDensity, fog.fogDensity);
  // Holds the start distance and the reciprocal of the range. A start of 5 is raised to 20, and at
  // design factor 2 it is sent as 40; the range itself is not scaled. The 0.01 floor prevents a
  // division by zero and caps the reciprocal at 100.
  ShaderGlobals::SetVector(id.fogRange, Vector4(std::max(20.f, fog.fogStartDistance) * design,
                                                1 / std::max(0.01f, fog.fogIncreaseRange), 0, 0));
  // The same layout for height, without the design factor: the default start of -10 and range of
  // 10 are sent as -10 and 0.1.
  ShaderGlobals::SetVector(
      id.fogHeight, Vector4(fog.fogStartHeight, 1 / std::max(0.01f, fog.fogHeightDecreaseRange), 0, 0));
}

// The values are sent even when enableWet is false; only the keyword tells the shaders whether
// wetness is on. A 3D UI view clears that keyword directly, so a call while one is showing sets it
// again from enableWet.
void RenderSetting::UpdateWet() {
  const Ids& id = ids();
  ShaderGlobals::SetKeyword(kKeywordWet, enableWet);
  ShaderGlobals::SetFloat(id.wetFactor, wetFactor);
  ShaderGlobals::SetColor(id.wetColor, wetColor);
  ShaderGlobals::SetColor(id.wetSpecularColor, wetSpecularColor);
  ShaderGlobals::SetFloat(id.wetSpecularStrength, wetSpecularStrength);
  ShaderGlobals::SetFloat(id.wetSmoothness, wetSmoothness);
  ShaderGlobals::SetTexture(id.rippleTex, rippleTex.get());
  ShaderGlobals::SetFloat(id.rippleStrength, rippleStrength);
  ShaderGlobals::SetFloat(id.rippleSpeed, rippleSpeed);
  ShaderGlobals::SetFloat(id.rippleTiling, rippleTiling);
  ShaderGlobals::SetFloat(id.rippleBumpScale, rippleBumpScale);
  ShaderGlobals::SetTexture(id.bump1, wetBumpMap1.get());
  ShaderGlobals::SetTexture(id.bump2, wetBumpMap2.get());
  ShaderGlobals::SetVector(id.bumpTiling1, wetBumpTilingOffset1);
  ShaderGlobals::SetVector(id.bumpTiling2, wetBumpTilingOffset2);
  ShaderGlobals::SetFloat(id.bumpHeight, wetBumpHeightScale);
}

void RenderSetting::UpdateThunder(const Color& color, const Vector3& direction) {
  thunderColor = color;
  thunderDirection = direction;
  ShaderGlobals::SetColor(ids().thunderColor, thunderColor);
  ShaderGlobals::SetVector(ids().thunderDirection, Vector4(thunderDirection, 0));
}

// Separate from colour and direction, so the strength can change from frame to frame without
// sending those again.
void RenderSetting::UpdateThunderStrength(float strength) {
  thunderStrength = strength;
  ShaderGlobals::SetFloat(ids().thunderStrength, thunderStrength);
}

// Black at zero strength means no flash, and the fields are overwritten along with the globals.
void RenderSetting::UpdateThunderDefault() {
  UpdateThunder(kBlack, {1, 1, 1});
  UpdateThunderStrength(0);
}

void RenderSetting::UpdatePointLight(const Color& color, float range, float strength,
                                     const Vector3& position) {
  const Ids& id = ids();
  pointLightColor = color;
  pointLightRange = range;
  pointLightPosition = position;
  // The field keeps the scaled strength: a multiplier of 2 and an argument of 3 store 6. Passing
  // the field back in as the argument would apply the multiplier twice.
  pointLightStrength = pointLightGlobalMultiplier * strength;
  ShaderGlobals::SetColor(id.pointColor, pointLightColor);
  ShaderGlobals::SetFloat(id.pointRange, pointLightRange);
  ShaderGlobals::SetFloat(id.pointStrength, pointLightStrength);
  ShaderGlobals::SetVector(id.pointPosition, Vector4(pointLightPosition, 0));
}

void RenderSetting::UpdatePointLightDefault() {
  UpdatePointLight(kBlack, 0, 0, {0, 0, 0});
  // The only place that sends the emission decrease, so a change to that field needs this call,
  // which also switches the point light off.
  ShaderGlobals::SetFloat(ids().pointDecrease, pointLightEmissionDecrease);
}

// Masking narrows the camera to scenery layers and turns bloom off. Unmasking restores the full
// mask first and then lets UpdateEffectLayers trim it to the current quality.
void RenderSetting::UpdateMainCameraWhenMask(bool mask) {
  engine::Camera* camera = MainCamera();
  if (mask) {
    if (camera) camera->cullingMask = maskOnlyScene();
    CloseBloomTemporary();
  } else {
    if (camera) camera->cullingMask = maskMainCamera();
    UpdateBloom();
    UpdateEffectLayers();
  }
}

void RenderSetting::UpdateBloom() {
  // The flag stays false after this, until UpdateRenderQuality derives it again.
  if (!IsSupportPostProcess()) allowBloom = false;
  if (engine::PostProcessStack* stack = StackOf(MainCamera())) stack->SetBloomActive(allowBloom);
}

// Leaves allowBloom alone, which is how UpdateBloom can later bring back the right state.
void RenderSetting::CloseBloomTemporary() {
  if (engine::PostProcessStack* stack = StackOf(MainCamera())) stack->SetBloomActive(false);
}

void RenderSetting::UpdateColorGrading() {
  if (!IsSupportColorGrading()) allowColorGrading = false;
  if (engine::PostProcessStack* stack = StackOf(MainCamera()))
    stack->SetColorGradingActive(allowColorGrading);
}

void RenderSetting::UpdateHDR() {
  if (!IsSupportHDR()) allowHDR = false;
  if (engine::Camera* camera = MainCamera()) camera->allowHDR = allowHDR;
}

void RenderSetting::UpdateShaderQuality() {
  // LOW has no keyword of its own and shares the medium one, as does any quality on a device below
  // the shader level.
  const char* on = kKeywordMedium;
  if (engine::SystemInfo::graphicsShaderLevel() >= kShaderLevelForEffects) {
    if (renderQuality == RenderQuality::HIGH) on = kKeywordHigh;
    if (renderQuality == RenderQuality::PERFECT) on = kKeywordPerfect;
  }
  // Sets all three, so the previous quality's keyword is cleared and exactly one stays on. The
  // comparison is between pointers, which works because `on` is always one of these same
  // constants.
  for (const char* keyword : {kKeywordMedium, kKeywordHigh, kKeywordPerfect})
    ShaderGlobals::SetKeyword(keyword, keyword == on);
}

void RenderSetting::UpdateSunShadow() {
  engine::SunShadow* sun = engine::SunShadow::Find();
  if (!sun) return;
  const int characters = MaskOf({"Player", "Monster", "Npc", "HeadWear"});
  // Static, so quality and shadow mode come from the first enabled object, even when another
  // object's UpdateRenderQuality led here.
  const RenderSetting* setting = Instance();
  // Only the four layers named above are changed; King, Boss and Mount keep whatever bits the sun
  // already had.
  if (setting && setting->fastRealtimeShadow)
    sun->occluderLayers &= ~characters;
  else
    sun->occluderLayers |= characters;
  const bool perfect = setting && setting->renderQuality == RenderQuality::PERFECT;
  sun->resolution = ShadowResolutionFor(setting);
  // Below PERFECT the sun component runs only if it is already in near-shadow mode.
  if (perfect || sun->nearShadowMode) {
    sun->SetEnabled(true);
    sun->SetNearShadowMode(sun->nearShadowMode);
  } else {
    sun->SetEnabled(false);
  }
}

void RenderSetting::UpdateCameraDepth() {
  // Assigned rather than combined, so any other depth mode set on the camera is dropped.
  if (engine::Camera* camera = MainCamera())
    camera->depthTextureMode = openDepthMode ? int(engine::DepthTextureMode::Depth) : 0;
}

void RenderSetting::UpdateCameraDefault() {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  // Replaces the whole mask, including changes made by UpdateEffectLayers or
  // UpdateMainCameraWhenMask.
  camera->cullingMask = maskMainCamera();
  camera->allowMSAA = false;
  camera->useOcclusionCulling = false;
}

void RenderSetting::UpdateEffectLayers() {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  // Default is added at every quality, so no tier can hide the base scene.
  int add = Bit("Default"), remove = 0;
  const int effect = Bit("Effect"), high = Bit("EffectHigh"), perfect = Bit("EffectPerfect");
  switch (renderQuality) {
    case RenderQuality::LOW:
      remove = effect | high | perfect;
      break;
    case RenderQuality::MEDIUM:
      add |= effect;
      remove = high | perfect;
      break;
    case RenderQuality::HIGH:
      add |= effect | high;
      remove = perfect;
      break;
    case RenderQuality::PERFECT:
      add |= effect | high | perfect;
      break;
  }
  // Other layers keep their bits. If Effect, EffectHigh and EffectPerfect were layers 8, 9 and 10,
  // MEDIUM would set bit 8 and clear bits 9 and 10.
  camera->cullingMask = (camera->cullingMask | add) & ~remove;
}

const CullDistanceInfo& RenderSetting::CullDistancesOf(RenderQuality quality) const {
  switch (quality) {
    case RenderQuality::LOW:
      return lowCullDistance;
    case RenderQuality::HIGH:
      return highCullDistance;
    case RenderQuality::PERFECT:
      return perfectCullDistance;
    // Serves MEDIUM and also any stored number outside the enum.
    default:
      return mediumCullDistance;
  }
}

void RenderSetting::UpdateCullDistances() {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  const CullDistanceInfo& info = CullDistancesOf(renderQuality);
  // Starts from the camera's current distances, so layers without an entry below, such as Boss or
  // EffectPerfect, keep theirs.
  auto distances = camera->layerCullDistances();
  // Dynamic has no field of its own and follows the player distance: with the default LOW values,
  // both are 24 and Default is 90.
  const std::pair<const char*, float> entries[] = {
      {"Default", info.defaultLayerCullDistance},      {"Monster", info.monsterLayerCullDistance},
      {"Player", info.playerLayerCullDistance},        {"Npc", info.npcLayerCullDistance},
      {"Dynamic", info.playerLayerCullDistance},       {"Effect", info.effectLayerCullDistance},
      {"EffectHigh", info.effectHighLayerCullDistance}};
  for (const auto& [name, distance] : entries) {
    const int layer = core::LayerMask::LayerNumber(name);
    if (layer >= 0 && layer < engine::Camera::kLayerCount) distances[size_t(layer)] = distance;
  }
  camera->SetLayerCullDistances(distances);
}

// Fixed values that do not depend on the object or its quality. Only UpdateAll sends them, so a
// plain quality change leaves them as they are.
void RenderSetting::UpdateDefaultQualitySetting() {
  engine::QualityValues& q = engine::QualitySettings::values();
  q.antiAliasing = 0;
  q.vSyncCount = 0;
  q.anisotropicFiltering = engine::AnisotropicFiltering::Disable;
  q.blendWeights = 2;
  q.pixelLightCount = 1;
  q.realtimeReflectionProbes = false;
  q.shadows = engine::ShadowQuality::Disable;
  q.shadowmaskMode = engine::ShadowmaskMode::Shadowmask;
  q.softParticles = false;
}

// Not part of UpdateRenderQuality, so a change to noG2L at run time needs this call or UpdateAll.
void RenderSetting::UpdateGammaToLinearCal() { ShaderGlobals::SetKeyword(kKeywordNoG2L, noG2L); }

void RenderSetting::UpdateFrameRate() { engine::Application::SetTargetFrameRate(frameRate); }

bool RenderSetting::IsSupportHDR() {
  using engine::RenderTextureFormat;
  using engine::SystemInfo;
  // Stricter than IsSupportPostProcess: the device must also offer at least one of the two float
  // formats, and either is enough.
  return SystemInfo::graphicsShaderLevel() >= kShaderLevelForEffects && SystemInfo::supportsImageEffects() &&
         (SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB111110Float) ||
          SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
}

bool RenderSetting::IsSupportPostProcess() {
  return engine::SystemInfo::supportsImageEffects() &&
         engine::SystemInfo::graphicsShaderLevel() >= kShaderLevelForEffects;
}

// Needs only the shader level, not image effects, so it can be true where post-processing is
// unsupported.
bool RenderSetting::IsSupportShadow() {
  return engine::SystemInfo::graphicsShaderLevel() >= kShaderLevelForEffects;
}

// Switches the stack as a whole and leaves the allow flags and the separate bloom and grading
// switches alone.
void RenderSetting::EnableAllPostprocessing(bool isEnabled) {
  if (engine::PostProcessStack* stack = StackOf(MainCamera())) stack->SetEnabled(isEnabled);
}

int RenderSetting::ShadowResolutionFor(const RenderSetting* setting) {
  if (!setting) return 1024;
  switch (setting->renderQuality) {
    case RenderQuality::LOW:
    case RenderQuality::MEDIUM:
      return 512;
    case RenderQuality::HIGH:
      return 1024;
    case RenderQuality::PERFECT:
      return 2048;
  }
  // Reached only when the field holds a number outside the enum; the result is the same as with no
  // settings object.
  return 1024;
}

// A missing object and an out-of-range quality share one tier, which differs from HIGH and PERFECT
// in a single value each.
engine::BloomTier RenderSetting::BloomTierFor(const RenderSetting* setting) {
  if (!setting) return {512, 4, 2};
  switch (setting->renderQuality) {
    case RenderQuality::LOW:
    case RenderQuality::MEDIUM:
      return {256, 2, 3};
    case RenderQuality::HIGH:
      return {512, 3, 2};
    case RenderQuality::PERFECT:
      return {512, 4, 1};
  }
  return {512, 4, 2};
}

}  // namespace ormo::render
