/*
 * Drives the weather through its states and follows the wetness from WeatherEffect into
 * RenderSetting and on to the shader globals, along with the rain instance that hangs under the
 * main camera. SetRain and SetFine change the state at once, while the ramp itself advances frame
 * by frame from the wetness reached so far. Without an enabled RenderSetting the ramp stands
 * still. Thunder comes in two parts: the weather picks the moments and spawns templates, and
 * ThunderEffect plays one flash into the same RenderSetting.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/world/layer_mask.h"
#include "engine/device/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "render/effects/thunder_effect.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"
#include "render/weather/weather_effect.h"
#include "render_fixture.h"

namespace ormo::render {
namespace {

using engine::ShaderGlobals;

constexpr double kStep = 0.125;  // seconds a frame: exact in binary, so ramps end on frames

class WeatherTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera = MakeMainCamera();
    setting = engine::SceneObject::Create("Scene")->AddComponent<RenderSetting>();
    weather = engine::SceneObject::Create("Storm")->AddComponent<WeatherEffect>();
    hero = engine::SceneObject::Create("Hero");
    // The trigger test depends on this layer: an object without it is turned away by
    // OnTriggerEnter.
    hero->SetLayer(core::LayerMask::LayerNumber("King"));
    king = &hero->transform();
    rain = engine::Template::FromContent(
        "Rain",
        Json::parse(R"({"name": "Rain", "components": [{"type": "ParticleSystem", "rateOverTime": 200}]})"),
        nullptr);
    // The template is called Thunder but the object in it Flash, and the thunder test searches the
    // scene by the object's name.
    thunder = engine::Template::FromContent(
        "Thunder",
        Json::parse(R"({"name": "Flash", "components": [{"type": "ThunderEffect", "duration": 0.3}]})"),
        nullptr);
    Frames(1);  // the first frame of a world takes no time
  }
  float PushedWet() const { return ShaderGlobals::GetFloat(engine::PropertyId("_VK_WetFactor")); }
  WeatherInfo Rain(float wet) const {
    WeatherInfo info;
    info.wetFactor = wet;
    info.rainTemplateList = {rain};
    return info;
  }
  // Gives null when no rain is falling, so check rainInstance first where the rain may be gone.
  engine::ParticleSystem* RainParticles() const {
    engine::SceneObject* instance = weather->rainInstance();
    return instance ? instance->GetComponent<engine::ParticleSystem>() : nullptr;
  }

  engine::Camera* camera = nullptr;
  RenderSetting* setting = nullptr;
  WeatherEffect* weather = nullptr;
  engine::SceneObject* hero = nullptr;
  engine::Component* king = nullptr;
  engine::Template* rain = nullptr;
  engine::Template* thunder = nullptr;
};

TEST_F(WeatherTest, RainRampsTheWetnessUpUnderTheCameraAndFineWeatherThinsItOut) {
  weather->SetRain(Rain(1), 2);
  EXPECT_EQ(weather->state(), WeatherState::ChangingToRain);
  ASSERT_NE(weather->rainInstance(), nullptr);
  EXPECT_EQ(weather->rainInstance()->transform().parent(), &camera->transform());
  // Eight steps are 1 s of the 2 s change, so the wetness is halfway to 1. Eight more land exactly
  // on the target and settle the state.
  Frames(8, kStep);
  EXPECT_FLOAT_EQ(setting->wetFactor, 0.5f);
  EXPECT_FLOAT_EQ(PushedWet(), 0.5f);
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
  EXPECT_EQ(RainParticles()->rateOverTimeMultiplier(), 200) << "the change to rain keeps the authored rate";
  Frames(8, kStep);
  EXPECT_EQ(setting->wetFactor, 1);
  EXPECT_EQ(weather->state(), WeatherState::Rain);

  weather->SetFine(1);
  EXPECT_FALSE(weather->thunderOn());
  // A quarter of the 1 s change has passed: 1 * (1 - 0.25) = 0.75.
  Frames(2, kStep);
  EXPECT_FLOAT_EQ(setting->wetFactor, 0.75f);
  // Interrupted at 0.75 by rain again, then by fine weather at 0.4 of the way down.
  weather->SetRain(Rain(1), 1);
  Frames(1, kStep);
  // With no change time the next frame lands on 0.4, whatever the interrupted ramp had reached.
  // That gives the following dry-out a known start.
  weather->SetRain(Rain(0.4f), 0);
  Frames(1, kStep);
  EXPECT_FLOAT_EQ(setting->wetFactor, 0.4f);
  weather->SetFine(1);
  // Drying scales down from the wetness at the call and not from 1: half of the second leaves 0.4
  // * 0.5 = 0.2.
  Frames(4, kStep);
  EXPECT_FLOAT_EQ(setting->wetFactor, 0.2f);
  // The expected number is the wetness itself and not a share of the authored rate, which would be
  // 200 * 0.2 = 40.
  EXPECT_FLOAT_EQ(RainParticles()->rateOverTimeMultiplier(), 0.2f) << "the rain thins with the wetness";
  Frames(4, kStep);
  EXPECT_EQ(weather->state(), WeatherState::Fine);
  EXPECT_EQ(setting->wetFactor, 0);
  EXPECT_EQ(weather->rainInstance(), nullptr);
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("VELK_WET"));
}

TEST_F(WeatherTest, ZeroChangeTimesRampInOneFrameAndSettledWeatherWritesNothing) {
  weather->SetRain(Rain(0.7f), 0);
  Frames(1);
  EXPECT_EQ(weather->state(), WeatherState::Rain);
  EXPECT_FLOAT_EQ(setting->wetFactor, 0.7f);
  EXPECT_FALSE(std::isnan(PushedWet()));
  // Counted after the state has settled, because the ramp writes as it goes. Any global written in
  // the next five frames would fail the check.
  const uint64_t writes = ShaderGlobals::writeCount();
  Frames(5);
  EXPECT_EQ(ShaderGlobals::writeCount(), writes);
  // A negative time acts like zero: the change is over after one frame.
  weather->SetFine(-3);
  Frames(1);
  EXPECT_EQ(weather->state(), WeatherState::Fine);
  EXPECT_EQ(setting->wetFactor, 0);
}

TEST_F(WeatherTest, TheRainFollowsTheMainCameraAndWaitsForOne) {
  // With its tag changed this camera no longer counts as the main one, so the rain starts without
  // a parent.
  camera->sceneObject().SetTag("");
  weather->SetRain(Rain(1), 1);
  ASSERT_NE(weather->rainInstance(), nullptr);
  EXPECT_EQ(weather->rainInstance()->transform().parent(), nullptr);
  Frames(1);
  engine::Camera* cutscene = MakeMainCamera("CutsceneCamera");
  cutscene->transform().SetPosition({5, 0, 0});
  // The weather looks for a main camera again in its frames and hangs the waiting rain under it.
  // The rain takes the camera's place too, hence the equal positions.
  Frames(1);
  EXPECT_EQ(weather->rainInstance()->transform().parent(), &cutscene->transform());
  EXPECT_EQ(weather->rainInstance()->transform().position(), Vector3(5, 0, 0));
  // The camera goes, and its rain with it: the weather carries on without either.
  engine::DestroyImmediate(&cutscene->sceneObject());
  Frames(2);
  EXPECT_EQ(weather->rainInstance(), nullptr);
  // The change to fine weather must finish although there is no rain left to thin out or remove.
  weather->SetFine(0.25f);
  Frames(3);
  EXPECT_EQ(weather->state(), WeatherState::Fine);
}

TEST_F(WeatherTest, WithoutRenderSettingsTheRampWaits) {
  setting->SetEnabled(false);
  weather->SetRain(Rain(1), 1);
  Frames(4, kStep);
  EXPECT_EQ(weather->currentWetFactor(), 0);
  setting->SetEnabled(true);
  // Half a second of the 1 s ramp gives 0.5. Had the half second without settings counted as well,
  // the wetness would already be 1.
  Frames(4, kStep);
  EXPECT_FLOAT_EQ(weather->currentWetFactor(), 0.5f);
}

TEST_F(WeatherTest, TriggersStartRainOnlyForTheHeroAndNotUnderAUIView) {
  weather->enterWeatherInfo = Rain(1);
  weather->enterChangeTime = 1;
  weather->leaveChangeTime = 1;
  engine::Component* monster = &engine::SceneObject::Create("Monster")->transform();
  // The trigger methods are called directly, so the test needs no colliders or physics step.
  weather->OnTriggerEnter(*monster);
  EXPECT_EQ(weather->state(), WeatherState::Fine);
  auto* view = engine::SceneObject::Create("View")->AddComponent<RenderSettingUI3D>();
  weather->OnTriggerEnter(*king);
  EXPECT_EQ(weather->state(), WeatherState::Fine) << "a UI 3D view is showing";
  view->SetEnabled(false);
  weather->OnTriggerEnter(*king);
  EXPECT_EQ(weather->state(), WeatherState::ChangingToRain);
  // The view comes back before the hero leaves: a view holds back the start of rain but must not
  // trap the scene in it.
  view->SetEnabled(true);
  weather->OnTriggerExit(*king);
  EXPECT_EQ(weather->state(), WeatherState::ChangingToFine) << "leaving works under a view";
}

TEST_F(WeatherTest, DisablingDriesTheSceneAndTakesTheRainAway) {
  weather->SetRain(Rain(1), 1);
  Frames(5);
  engine::SceneObject* instance = weather->rainInstance();
  const engine::Handle<engine::SceneObject> gone(instance);
  weather->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(gone);
  EXPECT_EQ(setting->wetFactor, 0);
  EXPECT_EQ(PushedWet(), 0);
  EXPECT_FALSE(setting->enableWet);
  // The wet factor goes to the globals at once, but the keyword is still set from the last push,
  // so a zero factor can stand beside an enabled keyword.
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("VELK_WET")) << "the keyword follows at the next push";
  weather->SetEnabled(true);
  EXPECT_EQ(weather->state(), WeatherState::Fine);
}

TEST_F(WeatherTest, ThunderStepsComeAtRandomAroundTheMeanAndSpawnByTheRate) {
  engine::Random::Seed(7);
  WeatherInfo info = Rain(1);
  info.thunderStep = 10;
  info.thunderRate = 1;
  // The empty entry is a valid pick that spawns nothing, so even at a rate of 1 some steps pass
  // without a flash.
  info.thunderTemplateList = {thunder, nullptr};
  weather->SetRain(info, 1);
  ASSERT_TRUE(weather->thunderOn());
  int spawned = 0, steps = 0;
  double last = engine::Time::time();
  double next = weather->nextThunderTime();
  // The time to the next step is drawn between half and one and a half times the mean: 5 to 15 s
  // for a thunderStep of 10.
  EXPECT_GE(next - last, 5);
  EXPECT_LE(next - last, 15);
  for (int frame = 0; frame < 2000; ++frame) {
    Frames(1);
    if (weather->nextThunderTime() != next) {
      ++steps;
      // Measured in the very frame that drew the new time, so the gap is the drawn value; the
      // small tolerance covers rounding in the subtraction.
      const double gap = weather->nextThunderTime() - engine::Time::time();
      EXPECT_GE(gap, 5 - 1e-6);
      EXPECT_LE(gap, 15 + 1e-6);
      next = weather->nextThunderTime();
    }
    // This counts frames in which a flash is present and not flashes, as one flash can last over
    // several frames.
    if (engine::SceneObject::Find("Flash(Clone)") || engine::SceneObject::Find("Flash")) ++spawned;
  }
  EXPECT_GT(steps, 10);
  EXPECT_GT(spawned, 0) << "a rate of 1 spawns at the steps that pick a set template";

  info.thunderRate = 0;
  weather->SetRain(info, 1);
  int zero_rate = 0;
  Frames(5);  // let the earlier flashes end
  for (int frame = 0; frame < 500; ++frame) {
    Frames(1);
    if (engine::SceneObject::Find("Flash(Clone)") || engine::SceneObject::Find("Flash")) ++zero_rate;
  }
  EXPECT_EQ(zero_rate, 0);
}

TEST_F(WeatherTest, AThunderFlashFollowsItsCurveAndPutsTheDefaultBack) {
  engine::Random::Seed(3);
  auto* object = engine::SceneObject::Create("Flash");
  object->SetActive(false);
  auto* flash = object->AddComponent<ThunderEffect>();
  flash->duration = 1;
  flash->thunderColor = {1, 1, 1, 1};
  flash->thunderStrengthCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  object->SetActive(true);
  // The peak is drawn once when the flash is enabled, so it is read here and the later strength is
  // checked against it.
  const float peak = flash->flashStrength();
  EXPECT_GE(peak, 1);
  EXPECT_LE(peak, 3);
  EXPECT_EQ(setting->thunderColor, Color(1, 1, 1, 1));
  // Strength is the peak times the curve at the elapsed share of the duration: at 0.5 s of 1 s a
  // peak of 2 would give 1.
  Frames(4, kStep);
  EXPECT_FLOAT_EQ(setting->thunderStrength, peak * 0.5f);
  Frames(4, kStep);
  // The flash switches its own object off at the end, and doing so puts strength and colour back
  // in the RenderSetting.
  EXPECT_FALSE(object->activeFlag());
  EXPECT_EQ(setting->thunderStrength, 0);
  EXPECT_EQ(setting->thunderColor, Color(0, 0, 0, 1));

  // No curve and no duration: nothing to divide by, and no NaN.
  flash->thunderStrengthCurve = {};
  flash->duration = 0;
  // The same object is used again, which shows that enabling restarts a flash that has already
  // ended.
  object->SetActive(true);
  Frames(1);
  EXPECT_FALSE(object->activeFlag());
  EXPECT_FALSE(std::isnan(setting->thunderStrength));
}

}  // namespace
}  // namespace ormo::render
