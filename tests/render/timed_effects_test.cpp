/*
 * Runs render effects frame by frame and checks what they leave in the shader globals, in other
 * components and in the scene. The fixture supplies a RenderSetting and one warm-up frame, so time
 * counted in a test starts from zero. An effect added to an active object starts at once with its
 * default fields, so tests that need other values at the start build the object inactive or switch
 * the component off and on. Expected values follow from frames times kStep, which makes the frame
 * counts part of the checks.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/effects/sun_shadow.h"
#include "engine/render/light.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/transform.h"
#include "render/effects/camera_effects.h"
#include "render/effects/dark_effect.h"
#include "render/effects/light_map_change_effect.h"
#include "render/effects/point_light_effect.h"
#include "render/effects/scene_effect_culling.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using engine::PropertyId;
using engine::ShaderGlobals;

constexpr double kStep = 0.125;  // seconds a frame: exact in binary, so stage ends fall on frames

class TimedEffectTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    Frames(1);  // the first frame of a world takes no time
  }
  // Both helpers read the global back, so a test sees what the effect wrote for the shaders and
  // not the effect's own fields.
  static float Dark() { return ShaderGlobals::GetFloat(DarkEffect::DarkStrengthId()); }
  static float PointStrength() { return ShaderGlobals::GetFloat(PropertyId("_VK_PointLightStrength")); }
  RenderSetting* setting = nullptr;
};

TEST_F(TimedEffectTest, LightingSetsSwitchLightAmbientFogLightmapsAndObjects) {
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
  auto* switcher = engine::SceneObject::Create("Lighting")->AddComponent<LightMapChangeEffect>();
  switcher->castShadowLight = sun;
  engine::SceneObject* day = engine::SceneObject::Create("DayProps");
  engine::SceneObject* night = engine::SceneObject::Create("NightProps");
  engine::SceneObject* gone = engine::SceneObject::Create("Gone");
  LightmapInfo a, b;
  a.sceneObjectList = {day, gone};
  b.sceneObjectList = {night};
  b.lightColor = {0.2f, 0.2f, 0.6f, 1};
  b.lightIntensity = 0.5f;
  b.lightmapAmbientColor = {0.1f, 0.1f, 0.2f, 1};
  b.fogDensity = 0.3f;
  b.ambientStrength = 0.4f;
  b.lightmapColor = engine::Asset::Make<engine::Texture>("night_lightmap");
  switcher->lightmapInfoList = {a, b};
  engine::DestroyImmediate(gone);  // a listed object that went away is passed over

  EXPECT_EQ(LightMapChangeEffect::Instance(), switcher);
  // Switching works on the objects of both entries: those listed by entry 0 go off and those of
  // entry 1 come on. Entry 0 still lists the destroyed object, so this call also walks over a dead
  // reference.
  switcher->SwitchLightmap(1);
  EXPECT_FALSE(day->activeFlag());
  EXPECT_TRUE(night->activeFlag());
  EXPECT_EQ(sun->color, b.lightColor);
  EXPECT_EQ(sun->intensity, 0.5f);
  EXPECT_EQ(engine::LightingSettings::ambientLight(), b.lightmapAmbientColor);
  // Fog is checked twice because it travels in two steps: into the RenderSetting's parameters, and
  // from there on to the shader global, with no frame run in between.
  EXPECT_EQ(setting->fogParams.fogDensity, 0.3f);
  EXPECT_EQ(ShaderGlobals::GetFloat(PropertyId("_VK_FogDensity")), 0.3f);
  EXPECT_EQ(ShaderGlobals::GetFloat(PropertyId("_VK_AmbientStrength")), 0.4f);
  ASSERT_EQ(engine::LightingSettings::lightmaps().size(), 1u);
  EXPECT_EQ(engine::LightingSettings::lightmaps()[0].lightmapColor.get(), b.lightmapColor.get());

  // The requested index is stored even though it has no entry, so activeIndex alone does not tell
  // which set is showing: here it reads 5 while set 1 stays applied.
  switcher->SwitchLightmap(5);
  EXPECT_EQ(switcher->activeIndex, 5);
  EXPECT_TRUE(night->activeFlag()) << "an index out of range changes nothing";
  EXPECT_EQ(sun->color, b.lightColor);
}

TEST_F(TimedEffectTest, TheLightingInstanceIsClearedOnlyByItsOwnComponent) {
  auto* first = engine::SceneObject::Create("Old")->AddComponent<LightMapChangeEffect>();
  auto* second = engine::SceneObject::Create("New")->AddComponent<LightMapChangeEffect>();
  // The latest component to be enabled owns the instance. The earlier one must compare before
  // clearing on disable, or it would wipe out its successor.
  EXPECT_EQ(LightMapChangeEffect::Instance(), second);
  first->SetEnabled(false);
  EXPECT_EQ(LightMapChangeEffect::Instance(), second);
  second->SetEnabled(false);
  EXPECT_EQ(LightMapChangeEffect::Instance(), nullptr);
}

TEST_F(TimedEffectTest, DarknessFadesInHoldsAndFadesOut) {
  auto* object = engine::SceneObject::Create("Dark");
  // Kept inactive until the times are set, so that the fade starts with them and not with the
  // defaults.
  object->SetActive(false);
  auto* dark = object->AddComponent<DarkEffect>();
  dark->destDarkStrength = 0.8f;
  dark->fadeInTime = 1;
  dark->keepTime = 2;
  dark->fadeOutTime = 1;
  object->SetActive(true);
  // (frames run, expected strength). The hold ends in the frame after its 2 s, when the fade out starts.
  const std::pair<int, float> table[] = {{4, 0.4f}, {4, 0.8f}, {17, 0.8f}, {4, 0.4f}, {4, 0}};
  // Each row goes on from the one before. Four frames are 0.5 s, half of the 1 s fade, giving 0.5
  // * 0.8 = 0.4; four more reach 0.8. The 17 frames are 16 for the 2 s hold and one more in which
  // it ends, still at full strength.
  for (const auto& [frames, expected] : table) {
    Frames(frames, kStep);
    EXPECT_NEAR(Dark(), expected, 1e-4f) << "after " << frames << " more frames";
  }
  EXPECT_EQ(dark->stage(), DarkEffect::EDarkStage::EDarkStageEnd);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(dark->stage(), DarkEffect::EDarkStage::EDarkStageFadeIn) << "restarted on enable";
  Frames(3);
  EXPECT_GT(Dark(), 0);
  // Disabling has to write the zero itself, since no frame runs between this call and the check.
  dark->SetEnabled(false);
  EXPECT_EQ(Dark(), 0);
}

TEST_F(TimedEffectTest, ZeroFadeTimesJumpWithoutNaN) {
  auto* dark = engine::SceneObject::Create("Dark")->AddComponent<DarkEffect>();
  dark->destDarkStrength = 1;
  dark->fadeInTime = 0;
  dark->fadeOutTime = 0;
  dark->keepTime = 0;
  // The component was enabled by AddComponent, before the zero times were set. Switching it off
  // and on restarts the fade with them.
  dark->SetEnabled(false);
  dark->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Dark(), 1);
  // A stage of no length still takes a frame to pass, so full strength shows for at least one
  // frame before the darkness goes.
  Frames(2);
  EXPECT_EQ(Dark(), 0);
  EXPECT_EQ(dark->stage(), DarkEffect::EDarkStage::EDarkStageEnd);

  // The duration keeps its default here; the check is just that looping a curve over it gives a
  // number.
  auto* light = engine::SceneObject::Create("Spark")->AddComponent<PointLightEffect>();
  light->pointLightStrength = 2;
  light->pointLightStrengthCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  light->loop = true;
  Frames(3);
  EXPECT_FALSE(std::isnan(PointStrength()));
}

TEST_F(TimedEffectTest, APointLightWaitsLightsAndResetsOnce) {
  auto* object = engine::SceneObject::Create("Torch");
  object->transform().SetPosition({1, 2, 3});
  object->SetActive(false);
  auto* light = object->AddComponent<PointLightEffect>();
  light->pointLightColor = {1, 0.5f, 0, 1};
  light->pointLightStrength = 4;
  light->delay = 1;
  light->duration = 2;
  object->SetActive(true);
  // Seven steps are 0.875 s, one short of the 1 s delay. The eighth reaches it and lights the lamp
  // in that same frame.
  Frames(7, kStep);
  EXPECT_EQ(PointStrength(), 0) << "still waiting";
  Frames(1, kStep);
  EXPECT_EQ(PointStrength(), 4);
  EXPECT_EQ(ShaderGlobals::GetVector(PropertyId("_VK_PointLightPosition")), Vector4(1, 2, 3, 0));
  // The frame that lit the lamp counts towards the duration: frames 8 to 23 are 16 steps of 0.125
  // s, which make 2 s. After these 14 the count stands at frame 22, one before the end.
  Frames(14, kStep);
  EXPECT_FALSE(light->complete());
  Frames(1, kStep);
  EXPECT_TRUE(light->complete());
  EXPECT_EQ(PointStrength(), 0) << "reset in the frame that ended it, and not lit again";
  // The counter covers writes to shader globals by anyone, so the RenderSetting of the fixture
  // must be quiet in these frames as well.
  const uint64_t writes = ShaderGlobals::writeCount();
  Frames(5);
  EXPECT_EQ(ShaderGlobals::writeCount(), writes) << "reset once, then quiet";
}

TEST_F(TimedEffectTest, ALoopingPointLightCyclesItsCurve) {
  auto* light = engine::SceneObject::Create("Beacon")->AddComponent<PointLightEffect>();
  light->pointLightStrength = 1;
  light->duration = 1;
  light->loop = true;
  light->pointLightStrengthCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // The strength follows time within the cycle: 0.5 s gives 0.5 on the rising line, and 1.5 s
  // wraps round to 0.5 again.
  Frames(4, kStep);
  EXPECT_NEAR(PointStrength(), 0.5f, 1e-4f);
  Frames(8, kStep);
  EXPECT_NEAR(PointStrength(), 0.5f, 1e-4f) << "one cycle later, the same point of the curve";
  EXPECT_FALSE(light->complete());
  light->SetEnabled(false);
  EXPECT_EQ(PointStrength(), 0);
}

TEST_F(TimedEffectTest, TheShadowCameraMovesToTheThirdCameraAndBack) {
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::SunShadow>();
  sun->nearShadowMode = true;
  engine::Camera* main = MakeMainCamera();
  // The main camera needs its shadow part before the handover is added, because adding it takes
  // the shadows over at once: the checks below run without a frame.
  auto* main_part = main->sceneObject().AddComponent<engine::SunShadowCamera>();
  engine::SceneObject* third = engine::SceneObject::Create("ThirdCamera");
  third->AddComponent<engine::Camera>();
  auto* handover = third->AddComponent<ThirdCameraShadow>();
  EXPECT_FALSE(main_part->enabled());
  ASSERT_NE(third->GetComponent<engine::SunShadowCamera>(), nullptr);
  EXPECT_TRUE(third->GetComponent<engine::SunShadowCamera>()->enabled());
  EXPECT_FALSE(sun->nearShadowMode);
  // A handle is used because the component is about to be destroyed: it then tests false, where a
  // plain pointer would dangle.
  const engine::Handle<engine::SunShadowCamera> own(third->GetComponent<engine::SunShadowCamera>());
  // Turned on again by hand, so that the last check shows the way back switching it off too and
  // not just the way there.
  sun->nearShadowMode = true;
  handover->SetEnabled(false);
  EXPECT_TRUE(main_part->enabled());
  Frames(1);
  EXPECT_FALSE(own);
  EXPECT_FALSE(sun->nearShadowMode);
}

TEST_F(TimedEffectTest, TheDepthToggleSwitchesItsCameraAndNeedsOne) {
  engine::SceneObject* object = engine::SceneObject::Create("DepthCam");
  auto* camera = object->AddComponent<engine::Camera>();
  auto* toggle = object->AddComponent<CameraDepthToggle>();
  EXPECT_EQ(camera->depthTextureMode, int(engine::DepthTextureMode::Depth));
  toggle->SetEnabled(false);
  EXPECT_EQ(camera->depthTextureMode, 0);
  // There is no expectation here: the toggle has to come through enabling and disabling without a
  // camera to write to.
  engine::SceneObject::Create("NoCamera")->AddComponent<CameraDepthToggle>()->SetEnabled(false);
}

TEST_F(TimedEffectTest, CullingTestsAFewChildrenAFrameAgainstTheShortenedView) {
  engine::Camera* camera = MakeMainCamera();
  auto* root = engine::SceneObject::Create("Effects");
  // The root stays inactive while the children are added, since the effect gathers them when it is
  // enabled: the count of 10 is there before any frame.
  root->SetActive(false);
  std::vector<engine::SceneObject*> children;
  for (int i = 0; i < 10; ++i) {
    engine::SceneObject* child = engine::SceneObject::Create("Fx" + std::to_string(i));
    child->transform().SetParent(&root->transform());
    // Even ones 20 m ahead, odd ones 100 m ahead: beyond the culling distance of 70.
    child->transform().SetPosition({0, 0, i % 2 ? 100.f : 20.f});
    children.push_back(child);
  }
  auto* culling = root->AddComponent<SceneEffectCulling>();
  root->SetActive(true);
  EXPECT_EQ(culling->effectCount(), 10u);
  // Two of ten are tested in a frame, so this one reaches children 0 and 1. Child 3 is just as far
  // off as child 1 but still active, and a full round takes five frames.
  Frames(1);
  EXPECT_TRUE(children[0]->activeFlag());
  EXPECT_FALSE(children[1]->activeFlag());
  EXPECT_TRUE(children[2]->activeFlag()) << "only two tested in the first frame";
  EXPECT_TRUE(children[3]->activeFlag());
  Frames(4);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(children[size_t(i)]->activeFlag(), i % 2 == 0) << i;
  EXPECT_EQ(camera->farClipPlane, 1000) << "the camera keeps its own far plane";
  // Child 5 was switched off and now stands within the 70 m, so inactive children must stay in the
  // round to come back. Destroying child 4 leaves a dead entry that the round has to pass over.
  children[5]->transform().SetPosition({0, 0, 30});
  engine::DestroyImmediate(children[4]);
  Frames(5);
  EXPECT_TRUE(children[5]->activeFlag()) << "re-tested within five frames";
  root->SetActive(false);
  EXPECT_EQ(culling->effectCount(), 0u);
}

}  // namespace
}  // namespace ormo::render
