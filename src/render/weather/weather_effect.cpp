/*
 * Work is split between setting a change up and carrying it out. SetRain and SetFine fix the
 * target wetness, the speed and the time left, and choose the state; Update then steps the ramp,
 * the thunder clock and the rain's parent, in that order. StepWetness writes the result to the
 * shared RenderSetting object, so a change takes hold only while Update runs and such an object
 * exists. OnDisable skips the ramp and clears everything at once.
 */
#include "render/weather/weather_effect.h"

#include <algorithm>

#include "engine/device/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "render/scene/blend_volume.h"
#include "render/settings/render_setting.h"
#include "render/settings/render_setting_ui3d.h"

namespace ormo::render {
namespace {

constexpr float kShortestChange = 0.001f;  // seconds: a change time of 0 ramps in one frame
constexpr float kShortestThunderLife = 0.1f;

engine::Transform* MainCameraTransform() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? &camera->transform() : nullptr;
}

// The pose is reset because the object must sit exactly on its parent; Quaternion takes w first,
// so (1, 0, 0, 0) is no rotation.
void PlaceUnder(engine::SceneObject& object, engine::Transform& parent) {
  object.transform().SetParent(&parent, false);
  object.transform().SetLocalPosition(Vector3(0));
  object.transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}

}  // namespace

void WeatherEffect::SetRain(const WeatherInfo& weatherInfo, float changeTime) {
  // A copy: the record may belong to an object that taking the old rain away destroys.
  const WeatherInfo info = weatherInfo;
  m_WeatherState = WeatherState::ChangingToRain;
  m_TargetWetFactor = info.wetFactor;
  const float time = std::max(kShortestChange, changeTime);
  // The speed starts from the present wetness, so a change may begin in the middle of another.
  // From 0.2 to 0.8 over 3 seconds gives 0.2 per second.
  m_WetFactorChangeSpeed = (m_TargetWetFactor - m_CurrentWetFactor) / time;
  m_WetFactorChangeTime = time;
  DestroyRain();
  if (!info.rainTemplateList.empty()) {
    // The pick indexes the list directly, so this relies on Range leaving out its upper bound.
    const int pick = engine::Random::Range(0, int(info.rainTemplateList.size()));
    if (engine::Template* rain = info.rainTemplateList[size_t(pick)].get()) {
      engine::Transform* camera = MainCameraTransform();
      auto* copy = dynamic_cast<engine::SceneObject*>(engine::Instantiate(rain, camera));
      // If the template does not yield a scene object, no rain is shown, but the wetness ramp set
      // above still runs.
      if (copy) {
        if (camera) PlaceUnder(*copy, *camera);
        m_RainTemplate = copy;
        for (engine::ParticleSystem* particles : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
          m_RainParticles.emplace_back(particles);
      }
    }
  }
  if (!info.thunderTemplateList.empty()) SetThunder(info);
}

// The rain object stays for now: StepWetness thins it and destroys it when the ramp ends. Thunder
// stops at once.
void WeatherEffect::SetFine(float changeTime) {
  m_TargetWetFactor = 0;
  m_WeatherState = WeatherState::ChangingToFine;
  const float time = std::max(kShortestChange, changeTime);
  m_UpdateThunder = false;
  m_WetFactorChangeSpeed = (0 - m_CurrentWetFactor) / time;
  m_WetFactorChangeTime = time;
}

// The step must be stored before ScheduleNextThunder, which reads it.
void WeatherEffect::SetThunder(const WeatherInfo& weatherInfo) {
  m_ThunderRandomStep = weatherInfo.thunderStep;
  m_ThunderRate = weatherInfo.thunderRate;
  ScheduleNextThunder(engine::Time::time());
  m_ThunderList = weatherInfo.thunderTemplateList;
  m_UpdateThunder = true;
}

// The wait is spread evenly by half a step either way: a step of 10 puts the next one 5 to 15
// seconds from now.
void WeatherEffect::ScheduleNextThunder(double now) {
  const float step = m_ThunderRandomStep;
  m_NextThunderTime = now + step + engine::Random::Range(-step / 2, step / 2);
}

void WeatherEffect::OnEnable() {
  m_CurrentWetFactor = 0;
  m_WeatherState = WeatherState::Fine;
  m_UpdateThunder = false;
}

void WeatherEffect::OnDisable() {
  StopWeather();
  // Once disabled, no Update is left to dry the scene, so zero is pushed here.
  if (RenderSetting* setting = RenderSetting::Instance()) {
    setting->wetFactor = 0;
    setting->UpdateWet();
    // The wetness keyword follows at the next push.
    setting->enableWet = false;
  }
}

void WeatherEffect::StopWeather() {
  m_WeatherState = WeatherState::Fine;
  m_CurrentWetFactor = 0;
  m_UpdateThunder = false;
  DestroyRain();
}

void WeatherEffect::DestroyRain() {
  // The rain hangs under a camera and may already be gone with it; the handle then reads null and
  // only the bookkeeping is cleared.
  if (engine::SceneObject* rain = m_RainTemplate.get()) engine::Destroy(rain);
  m_RainTemplate = nullptr;
  m_RainParticles.clear();
}

void WeatherEffect::Update() {
  // StepWetness uses the instance unchecked and relies on this test. Without settings, ramp and
  // thunder both wait.
  if (!RenderSetting::Instance()) return;
  StepWetness(engine::Time::deltaTime());
  StepThunder();
  FollowCamera();
}

void WeatherEffect::StepWetness(float dt) {
  const bool raining = m_WeatherState == WeatherState::ChangingToRain;
  if (!raining && m_WeatherState != WeatherState::ChangingToFine) return;
  RenderSetting* setting = RenderSetting::Instance();
  setting->enableWet = true;
  m_CurrentWetFactor += m_WetFactorChangeSpeed * dt;
  m_WetFactorChangeTime -= dt;
  if (raining) {
    if (m_WetFactorChangeTime <= 0) {
      // A frame rarely ends exactly on the ramp's end, so the sum can overshoot; the target is set
      // outright.
      m_CurrentWetFactor = m_TargetWetFactor;
      m_WeatherState = WeatherState::Rain;
    }
  } else {
    // The rain thins out with the wetness; the change to rain leaves the emission as authored.
    for (const auto& handle : m_RainParticles)
      if (engine::ParticleSystem* particles = handle.get())
        particles->SetRateOverTimeMultiplier(m_CurrentWetFactor);
    if (m_WetFactorChangeTime <= 0) {
      m_WeatherState = WeatherState::Fine;
      m_CurrentWetFactor = m_TargetWetFactor;
      // This undoes the switch-on at the top of the method; the final zero is still pushed below.
      setting->enableWet = false;
      DestroyRain();
    }
  }
  setting->wetFactor = m_CurrentWetFactor;
  setting->UpdateWet();
}

void WeatherEffect::StepThunder() {
  const double now = engine::Time::time();
  if (!m_UpdateThunder || now <= m_NextThunderTime) return;
  // Rescheduling comes before the chance is rolled, so a failed roll uses up its step, and the
  // lifetime below is measured to the new time.
  ScheduleNextThunder(now);
  // A rate of 0 never spawns, since the comparison is strict.
  if (m_ThunderList.empty() || !(m_ThunderRate > engine::Random::value())) return;
  const int pick = engine::Random::Range(0, int(m_ThunderList.size()));
  engine::Template* thunder = m_ThunderList[size_t(pick)].get();
  if (!thunder) return;
  // Each thunder object lives until the next step, at least a tenth of a second.
  engine::Object* copy = engine::Instantiate(thunder);
  if (copy) engine::Destroy(copy, std::max(float(m_NextThunderTime - now), kShortestThunderLife));
}

void WeatherEffect::FollowCamera() {
  engine::SceneObject* rain = m_RainTemplate.get();
  engine::Transform* camera = MainCameraTransform();
  // The main camera may change, in a cutscene for one.
  if (rain && camera && rain->transform().parent() != camera) PlaceUnder(*rain, *camera);
}

void WeatherEffect::OnTriggerEnter(engine::Component& other) {
  if (!IsKing(other) || RenderSettingUI3D::Instance()) return;
  if (enterWeatherInfo.weatherType == WeatherType::Rain) SetRain(enterWeatherInfo, enterChangeTime);
}

void WeatherEffect::OnTriggerExit(engine::Component& other) {
  // Unlike entering, leaving is handled even while a UI view is shown.
  if (IsKing(other)) SetFine(leaveChangeTime);
}

}  // namespace ormo::render
