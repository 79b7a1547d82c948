/*
 * Checks how the names of a device lead to an effect level, and what a change of level does to the
 * scene, its cameras and the host. The rule tests need only strings: a graphics name is parsed
 * into family, letter and number, which give the level, while a device model can settle the level
 * directly. The other tests run in a world, where a level passed to OnGraphicSettingChange ends up
 * as the render quality of the scene's RenderSetting. GAME_SETTING keeps its levels and saved
 * masks in static fields, so the fixture resets them after each test.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_listener.h"
#include "engine/device/android_host.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/post/post_process_stack.h"
#include "render/hooks/qv_camera_render_hooker.h"
#include "render/post/qv_outline.h"
#include "render/quality/game_setting.h"
#include "render/settings/render_setting.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using Level = GAME_SETTING::EFFECT_LEVEL;

Level ForGpu(const std::string& name) {
  return GAME_SETTING::LevelForGraphic(GAME_SETTING::ParseGraphicDeviceName(name, {}));
}

TEST(GameSettingRules, GpuNamesGiveTheirLevels) {
  // The number alone does not order the levels: 540 ranks above 618, and T880 below G77. A known
  // family without a number gives LOW, an empty name MEDIUM and an unknown name HIGHER.
  const std::pair<const char*, Level> cases[] = {
      {"Adreno (TM) 610", Level::LOW},
      {"Adreno (TM) 612", Level::MEDIUM},
      {"Adreno (TM) 618", Level::HIGH},
      {"Adreno (TM) 540", Level::HIGHER},
      {"Adreno (TM) 506", Level::LOW},
      {"Adreno (TM) 640", Level::HIGHER},
      {"Mali-G77 MC9", Level::HIGH},
      {"Mali-G76 MC4", Level::MEDIUM},
      {"Mali-G52 MC2", Level::LOW},
      {"Mali-G710", Level::HIGHER},
      {"Mali-T880 MP12", Level::MEDIUM},
      {"Mali-T830 MP2", Level::LOW},
      {"Mali-450 MP", Level::LOW},
      {"Apple A9 GPU", Level::HIGH},
      {"Apple A12 GPU", Level::HIGHER},
      {"PowerVR Rogue GE8320", Level::MEDIUM},
      {"", Level::MEDIUM},
      {"Emulated GPU", Level::HIGHER},
      {"Mali-", Level::LOW},
  };
  for (const auto& [name, level] : cases) EXPECT_EQ(ForGpu(name), level) << name;
}

TEST(GameSettingRules, NamesParseIntoFamilyLetterAndNumber) {
  // The digit of MC4 stays out of the number: it is 76, not 764.
  const auto g76 = GAME_SETTING::ParseGraphicDeviceName("Mali-G76 MC4", {});
  EXPECT_EQ(g76.type, GAME_SETTING::GRAPHIC_TYPE::MALI);
  EXPECT_EQ(g76.otherCode, "G");
  EXPECT_EQ(g76.number, 76);
  const auto plain = GAME_SETTING::ParseGraphicDeviceName("Mali-450 MP", {});
  EXPECT_EQ(plain.otherCode, "");
  EXPECT_EQ(plain.number, 450);
  // Every digit of the name joins the number; one too large keeps the number it had.
  EXPECT_EQ(GAME_SETTING::ParseGraphicDeviceName("Adreno (TM) 6 4 0", {}).number, 640);
  EXPECT_EQ(
      GAME_SETTING::ParseGraphicDeviceName("Adreno 99999999999", {GAME_SETTING::GRAPHIC_TYPE::OTHER, 7, ""})
          .number,
      7);
  // An empty name is different from a number that is too large: it does not keep the 7 passed in
  // but gives 0.
  EXPECT_EQ(GAME_SETTING::ParseGraphicDeviceName("", {GAME_SETTING::GRAPHIC_TYPE::MALI, 7, "G"}).number, 0);
}

// The return value says whether the model settled the level; with false the level is still open.
// In the string with two brands the search stops at the first, so the model named after the second
// one does not count.
TEST(GameSettingRules, TheFirstBrandInTheModelDecidesAlone) {
  Level level{};
  EXPECT_TRUE(GAME_SETTING::LevelForModel("OPPO PBEM00", level));
  EXPECT_EQ(level, Level::HIGH);
  EXPECT_FALSE(GAME_SETTING::LevelForModel("Xiaomi MI 6X", level));
  EXPECT_FALSE(GAME_SETTING::LevelForModel("vivo huawei col-al10", level));
  EXPECT_TRUE(GAME_SETTING::LevelForModel("HUAWEI KNT-AL20", level));
  EXPECT_EQ(level, Level::LOW);
  EXPECT_TRUE(GAME_SETTING::LevelForModel("Tencent Virtual Machine 9", level));
  EXPECT_EQ(level, Level::HIGHER);
}

class GameSettingTest : public RenderTest {
 protected:
  // The base class resets the globals first, so the check sees the value after the reset: HIGH,
  // whatever level the test had set.
  void TearDown() override {
    RenderTest::TearDown();
    EXPECT_EQ(GAME_SETTING::eEffectLevel, Level::HIGH) << "the globals' reset puts the fields back";
  }
};

TEST_F(GameSettingTest, TheDeviceCheckSetsBothLevelsAndLeavesTheSceneQualityAlone) {
  // Starts from a copy of the current facts, because SetFacts() takes a whole set and SetUp() has
  // already put values in it.
  engine::DeviceFacts facts = engine::SystemInfo::facts();
  // Settles no level by itself, so the graphics name decides: 610 gives LOW.
  facts.deviceModel = "Generic Phone";
  facts.graphicsDeviceName = "Adreno (TM) 610";
  engine::SystemInfo::SetFacts(facts);
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  // The check asks the host's activity for the processor's name.
  engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(std::filesystem::path()));
  GAME_SETTING::CheckDeviceAndAdjestSetting();
  EXPECT_EQ(GAME_SETTING::eAutoEffectLevel, Level::LOW);
  EXPECT_EQ(GAME_SETTING::eEffectLevel, Level::LOW);
  // PERFECT is the quality the setting started with; the check changes the two static levels and
  // does not pass them on to the scene.
  EXPECT_EQ(setting->renderQuality, RenderQuality::PERFECT);
}

TEST_F(GameSettingTest, LevelChangesMapToRenderQualityAndHookALiveUICamera) {
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  engine::Camera* ui = engine::SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
  const std::pair<Level, RenderQuality> cases[] = {{Level::LOWER, RenderQuality::LOW},
                                                   {Level::LOW, RenderQuality::LOW},
                                                   {Level::MEDIUM, RenderQuality::MEDIUM},
                                                   {Level::HIGH, RenderQuality::HIGH},
                                                   {Level::HIGHER, RenderQuality::PERFECT}};
  for (const auto& [level, quality] : cases) {
    GAME_SETTING::OnGraphicSettingChange(level, nullptr, ui, false, false);
    EXPECT_EQ(setting->renderQuality, quality);
  }
  // Five changes went through the same camera, so a count of one shows that the hook is not added
  // again.
  EXPECT_EQ(ui->sceneObject().GetComponents<QvCameraRenderHooker>().size(), 1u);
  // No UI camera at all, or one that is gone: the level still changes.
  engine::DestroyImmediate(&ui->sceneObject());
  GAME_SETTING::OnGraphicSettingChange(Level::MEDIUM, nullptr, nullptr, false, false);
  EXPECT_EQ(setting->renderQuality, RenderQuality::MEDIUM);
}

TEST_F(GameSettingTest, EnergySavingDropsToLowAndReturns) {
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  GAME_SETTING::OnGraphicSettingChange(Level::HIGHER, nullptr, nullptr, true, false);
  GAME_SETTING::EnableRobotEnergyOpimize(true);
  EXPECT_EQ(setting->renderQuality, RenderQuality::LOW);
  // Switching on twice must not record LOW as the level to return to, or switching off would stay
  // at LOW.
  GAME_SETTING::EnableRobotEnergyOpimize(true);
  EXPECT_EQ(GAME_SETTING::ms_eOrgEffectLevel, Level::HIGHER);
  GAME_SETTING::EnableRobotEnergyOpimize(false);
  EXPECT_EQ(setting->renderQuality, RenderQuality::PERFECT);
  // With this flag off, the call on the next line changes nothing, and the quality stays PERFECT.
  GAME_SETTING::bRobotEnergyOptimize = false;
  GAME_SETTING::EnableRobotEnergyOpimize(true);
  EXPECT_EQ(setting->renderQuality, RenderQuality::PERFECT);
}

TEST_F(GameSettingTest, SavedMasksApplyOnlyWhileNothingElseReplacedTheMask) {
  engine::Camera* camera = MakeMainCamera();
  camera->cullingMask = 0xff;
  GAME_SETTING::SetMainCameraCullingMask(camera, 0x0f);
  EXPECT_EQ(camera->cullingMask, 0x0f);
  // The camera now has 0x3 while the saved mask is 0x0f. Because the two differ, the next Set
  // stores 0x1f without touching the camera, and Reset is what brings it over.
  camera->cullingMask = 0x3;  // the UI-open narrowing, say
  GAME_SETTING::SetMainCameraCullingMask(camera, 0x1f);
  EXPECT_EQ(camera->cullingMask, 0x3);
  GAME_SETTING::ResetMainCameraCullingMask(camera);
  EXPECT_EQ(camera->cullingMask, 0x1f);
  GAME_SETTING::mainCameraCullingMask = 0;
  EXPECT_EQ(GAME_SETTING::GetMainCameraCullingMask(camera), 0x1f) << "0 is not captured: capture again";
}

TEST_F(GameSettingTest, AResetWithNothingCapturedLeavesTheMasksAlone) {
  engine::Camera* camera = MakeMainCamera();
  camera->cullingMask = 0x2f;
  // Written to a camera, a mask of 0 would select no layer at all, so both resets have to treat 0
  // as nothing to restore.
  GAME_SETTING::mainCameraCullingMask = GAME_SETTING::uiCameraCullingMask = 0;  // nothing captured
  GAME_SETTING::ResetMainCameraCullingMask(camera);
  GAME_SETTING::ResetUICameraCullingMask(camera);
  EXPECT_EQ(camera->cullingMask, 0x2f);
}

TEST_F(GameSettingTest, ASceneCameraIsEquippedOnceAndItsProfileCopyReplaced) {
  auto* setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
  auto* profile = engine::Asset::Make<engine::PostProcessProfile>("scene profile");
  profile->bloom.settings.intensity = 2;
  setting->postProcessProfile = profile;
  engine::Camera* camera = MakeMainCamera();
  std::vector<Vector2> scales;
  GAME_SETTING::OnSceneCameraReady(camera, [&](int w, int h, Vector2 scale) {
    EXPECT_EQ(w + h, 0);
    scales.push_back(scale);
  });
  auto* stack = camera->GetComponent<engine::PostProcessStack>();
  ASSERT_TRUE(stack && stack->profile());
  // A handle, not a plain pointer: it turns empty when the profile is destroyed, so it can still
  // be tested after the second call.
  const engine::Handle<engine::PostProcessProfile> first(stack->profile());
  EXPECT_NE(first.get(), profile);
  EXPECT_EQ(first->bloom.settings.intensity, 2);
  EXPECT_TRUE(stack->enabled()) << "bloom is on at PERFECT";
  GAME_SETTING::OnSceneCameraReady(camera, {});
  EXPECT_FALSE(first) << "the earlier copy is destroyed";
  engine::SceneObject& object = camera->sceneObject();
  // Two calls have been made by now, so a count of one for each component shows that the second
  // call reuses what is there.
  EXPECT_EQ(object.GetComponents<QvOutline>().size(), 1u);
  EXPECT_FALSE(object.GetComponent<QvOutline>()->enabled());
  EXPECT_EQ(object.GetComponents<QvCameraRenderHooker>().size(), 1u);
  EXPECT_EQ(object.GetComponents<engine::PostProcessStack>().size(), 1u);
  EXPECT_EQ(object.GetComponents<engine::SunShadowCamera>().size(), 1u);
  EXPECT_EQ(object.GetComponents<engine::AudioListener>().size(), 1u);
  EXPECT_THAT(scales, testing::ElementsAre(Vector2(1, 1)));
  profile->bloom.settings.intensity = 5;
  EXPECT_EQ(stack->profile()->bloom.settings.intensity, 2) << "the scene's profile is never the stack's";
}

TEST_F(GameSettingTest, ScreenBrightnessReachesTheHostAsMinusOneWhenOff) {
  auto host = std::make_shared<engine::ScriptedAndroidHost>();
  host->OnActivity("SetSreenBrightness", [](auto) { return engine::HostAnswer{}; });
  engine::AndroidHost::SetCurrent(host);
  GAME_SETTING::SetSreenBrightness(false, 0.8f);
  GAME_SETTING::SetSreenBrightness(true, 0.8f);
  std::vector<float> passed;
  for (const auto& call : host->CallsOf("SetSreenBrightness"))
    passed.push_back(std::get<float>(call.arguments.at(0)));
  EXPECT_THAT(passed, testing::ElementsAre(-1.f, 0.8f));
}

}  // namespace
}  // namespace ormo::render
