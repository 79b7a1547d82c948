/*
 * Checks how the scene's RenderSetting turns a quality level and its own fields into camera
 * layers, cull distances, shader keywords, post effects and sun shadows. Most fields take effect
 * when the matching Update method is called, and the tests then read the shader globals or the
 * camera. One setting at a time is the shared instance that gets pushed. The last tests lay
 * RenderSettingUI3D views over the scene, which borrow its values while shown and give them back
 * when the last one goes.
 */
#include <gmock/gmock.h>

#include "core/world/layer_mask.h"
#include "engine/device/application.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using core::LayerMask;
using engine::PropertyId;
using engine::ShaderGlobals;

// The layer's single bit in a 32-bit mask, so the number behind the name has to lie between 0 and
// 31.
int Bit(const char* layer) { return 1 << LayerMask::LayerNumber(layer); }

// The mask result turns into true as soon as the layer's bit is set.
bool Shows(const engine::Camera& camera, const char* layer) { return camera.cullingMask & Bit(layer); }

// The camera keeps one distance for each layer, indexed by layer number and not by mask bit.
float CullDistance(const engine::Camera& camera, const char* layer) {
  return camera.layerCullDistances()[size_t(LayerMask::LayerNumber(layer))];
}

class RenderSettingTest : public RenderTest {
 protected:
  RenderSetting* MakeSetting(const char* name = "Scene") {
    return engine::SceneObject::Create(name)->AddComponent<RenderSetting>();
  }
  // The object is inactive while the component is added and its density is set. A view hands its
  // values to the scene when it is enabled, so on an active object it would pass on the default
  // density instead.
  static RenderSettingUI3D* MakeView(const char* name, float density) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetActive(false);
    auto* view = object->AddComponent<RenderSettingUI3D>();
    view->fogParams.fogDensity = density;
    object->SetActive(true);
    return view;
  }
};

TEST_F(RenderSettingTest, EachQualitySetsLayersDistancesKeywordsAndFrameRate) {
  engine::Camera* camera = MakeMainCamera();
  RenderSetting* setting = MakeSetting();
  // Starts from another rate, so that the 30 below can be put down to the LOW quality.
  engine::Application::SetTargetFrameRate(60);
  setting->UpdateRenderQuality(RenderQuality::LOW);
  // The three are joined by "or", so a single visible effect layer is enough to fail.
  EXPECT_FALSE(Shows(*camera, "Effect") || Shows(*camera, "EffectHigh") || Shows(*camera, "EffectPerfect"));
  EXPECT_TRUE(Shows(*camera, "Default") && Shows(*camera, "Player"));
  EXPECT_EQ(CullDistance(*camera, "Default"), 90);
  EXPECT_EQ(CullDistance(*camera, "Dynamic"), 24);
  EXPECT_EQ(CullDistance(*camera, "Npc"), 27.5f);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  // LOW has no keyword of its own here and shares the one of MEDIUM.
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_QUALITY_MEDIUM"));
  EXPECT_FALSE(camera->allowHDR);

  setting->UpdateRenderQuality(RenderQuality::HIGH);
  EXPECT_TRUE(Shows(*camera, "Effect") && Shows(*camera, "EffectHigh"));
  EXPECT_FALSE(Shows(*camera, "EffectPerfect"));
  EXPECT_EQ(CullDistance(*camera, "Effect"), 256);
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_QUALITY_HIGH"));
  // Going up a level has to switch the old keyword off as well as the new one on, or the shaders
  // would see two qualities at once.
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("VELK_QUALITY_MEDIUM"));
  EXPECT_TRUE(camera->allowHDR);
  EXPECT_TRUE(setting->allowColorGrading);

  setting->UpdateRenderQuality(RenderQuality::PERFECT);
  EXPECT_TRUE(Shows(*camera, "EffectPerfect"));
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_QUALITY_PERFECT"));
  EXPECT_EQ(camera->layerCullDistances()[3], 0) << "unnamed layers keep their entries";
}

TEST_F(RenderSettingTest, ALowShaderLevelKeepsEffectsOffWhateverTheQuality) {
  // Set before the setting exists, so that already its first update on being enabled sees the low
  // level.
  SetShaderLevel(25);
  engine::Camera* camera = MakeMainCamera();
  auto* stack = camera->sceneObject().AddComponent<engine::PostProcessStack>();
  stack->SetProfile(engine::Asset::Make<engine::PostProcessProfile>("p"));
  RenderSetting* setting = MakeSetting();
  setting->UpdateRenderQuality(RenderQuality::MEDIUM);
  // The keyword goes by the quality alone. HDR, bloom and grading also need the shader level, and
  // with none of them allowed the whole stack is switched off.
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_QUALITY_MEDIUM"));
  EXPECT_FALSE(setting->allowHDR || setting->allowBloom || setting->allowColorGrading);
  EXPECT_FALSE(camera->allowHDR);
  EXPECT_FALSE(stack->enabled());
}

TEST_F(RenderSettingTest, SunShadowsFollowQualityAndTheCharacterSwitch) {
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::SunShadow>();
  // Cleared first, so the layer bits found later must have been put there by the setting.
  sun->occluderLayers = 0;
  // Being enabled is enough for the setting to apply its default quality, PERFECT; no update is
  // called here.
  RenderSetting* setting = MakeSetting();
  EXPECT_TRUE(sun->enabled()) << "PERFECT switches them on";
  const int characters = Bit("Player") | Bit("Monster") | Bit("Npc") | Bit("HeadWear");
  // Comparing with the full mask asks for all four layers; a test for non-zero would pass with
  // one.
  EXPECT_EQ(sun->occluderLayers & characters, characters);
  // The flag does nothing until the next UpdateRenderQuality, which then takes all four character
  // layers out of the casters.
  setting->fastRealtimeShadow = true;
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  EXPECT_EQ(sun->occluderLayers & characters, 0);
  EXPECT_FALSE(sun->enabled());
  sun->nearShadowMode = true;
  setting->UpdateRenderQuality(RenderQuality::LOW);
  EXPECT_TRUE(sun->enabled()) << "near-shadow mode keeps them at every quality";
}

TEST_F(RenderSettingTest, FogAndPointLightPushTheirProperties) {
  RenderSetting* setting = MakeSetting();
  setting->fogParams.fogStartDistance = 5;
  // A range of 0 is the edge case: the vector pushed for the shader must stay finite and not come
  // from a division by zero.
  setting->fogParams.fogIncreaseRange = 0;
  setting->UpdateFog();
  EXPECT_EQ(ShaderGlobals::GetVector(PropertyId("_VK_FogRangeVector")), Vector4(20, 100, 0, 0));
  setting->pointLightGlobalMultiplier = 0.5f;
  setting->UpdatePointLight(kWhite, 3, 2, {1, 2, 3});
  // The last number passed, 2, times the global multiplier of 0.5 gives 1. The 3 plays no part in
  // this property.
  EXPECT_EQ(ShaderGlobals::GetFloat(PropertyId("_VK_PointLightStrength")), 1);
  EXPECT_EQ(ShaderGlobals::GetVector(PropertyId("_VK_PointLightPosition")), Vector4(1, 2, 3, 0));
}

TEST_F(RenderSettingTest, OnlyTheFirstIsPushedAndTheNextTakesOver) {
  RenderSetting* first = MakeSetting("First");
  first->ambientStrength = 0.25f;
  first->UpdateAmbientAndShadow();
  RenderSetting* second = MakeSetting("Second");
  // The second setting is enabled too, but its values wait: the shaders keep the 0.25 of the
  // first.
  second->ambientStrength = 0.75f;
  EXPECT_EQ(RenderSetting::Instance(), first);
  EXPECT_EQ(ShaderGlobals::GetFloat(PropertyId("_VK_AmbientStrength")), 0.25f);
  // Disabling the first makes the second the instance and pushes its present fields, so 0.75
  // arrives without a call to UpdateAmbientAndShadow.
  first->SetEnabled(false);
  EXPECT_EQ(RenderSetting::Instance(), second);
  EXPECT_EQ(ShaderGlobals::GetFloat(PropertyId("_VK_AmbientStrength")), 0.75f);
}

TEST_F(RenderSettingTest, NarrowingForAFullScreenUIRestoresMaskLayersAndBloom) {
  engine::Camera* camera = MakeMainCamera();
  auto* stack = camera->sceneObject().AddComponent<engine::PostProcessStack>();
  stack->SetProfile(engine::Asset::Make<engine::PostProcessProfile>("p"));
  RenderSetting* setting = MakeSetting();
  setting->UpdateRenderQuality(RenderQuality::HIGH);
  setting->UpdateMainCameraWhenMask(true);
  EXPECT_EQ(camera->cullingMask, RenderSetting::maskOnlyScene());
  EXPECT_FALSE(stack->IsBloomActive());
  // Bloom is silenced on the camera's stack, while the setting's permission stays on. That
  // permission is what tells the way back to switch bloom on again.
  EXPECT_TRUE(setting->allowBloom);
  setting->UpdateMainCameraWhenMask(false);
  EXPECT_TRUE(stack->IsBloomActive());
  // The layers come back as HIGH has them, and not simply with everything visible.
  EXPECT_TRUE(Shows(*camera, "EffectHigh") && !Shows(*camera, "EffectPerfect"));
}

TEST_F(RenderSettingTest, UI3DViewsShownOverEachOtherGiveTheSceneBackWhatItHad) {
  RenderSetting* scene = MakeSetting();
  // Quality, density and wetness all differ from what a view shows, so each of the three proves
  // its own return at the end.
  scene->UpdateRenderQuality(RenderQuality::MEDIUM);
  scene->fogParams.fogDensity = 0.3f;
  scene->enableWet = true;
  scene->UpdateWet();
  RenderSettingUI3D* first = MakeView("ViewA", 0.6f);
  EXPECT_EQ(scene->renderQuality, RenderQuality::PERFECT);
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
  // The second view opens over a scene that already shows the first one's 0.6. What is kept for
  // later must still be the scene's own 0.3.
  RenderSettingUI3D* second = MakeView("ViewB", 0.9f);
  EXPECT_EQ(RenderSettingUI3D::Instance(), second);
  // The lower view goes first, out of the usual order. It must neither bring the scene's values
  // back under the upper view nor lose them.
  first->SetEnabled(false);
  EXPECT_EQ(scene->fogParams.fogDensity, 0.9f) << "the view on top still shows";
  second->SetEnabled(false);
  EXPECT_EQ(RenderSettingUI3D::Instance(), nullptr);
  EXPECT_EQ(scene->renderQuality, RenderQuality::MEDIUM);
  EXPECT_EQ(scene->fogParams.fogDensity, 0.3f);
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
}

TEST_F(RenderSettingTest, AViewWithoutASceneObjectOnlyHandlesWetness) {
  // The keyword is set directly, as there is no RenderSetting that could do it. The view has to
  // remember by itself that it was on.
  ShaderGlobals::EnableKeyword("VELK_WET");
  auto* view = engine::SceneObject::Create("View")->AddComponent<RenderSettingUI3D>();
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
  // This setting arrives while the view is already shown, so the view has saved nothing of it and
  // must leave its LOW alone when it closes.
  RenderSetting* later = MakeSetting();
  later->renderQuality = RenderQuality::LOW;
  view->SetEnabled(false);
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
  EXPECT_EQ(later->renderQuality, RenderQuality::LOW) << "nothing was taken from it, nothing is given";
}

}  // namespace
}  // namespace ormo::render
