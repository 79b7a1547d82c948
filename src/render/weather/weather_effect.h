// WeatherEffect: rain that comes and goes. It ramps the scene's wetness (the wetness state of the current
// render-settings object) towards a target over a time, shows a rain effect that travels with the main
// camera and thins out as the rain stops, and spawns thunder objects at random steps while it rains.
//
// Two uses: a trigger volume that starts rain when the local player's character walks in and stops it when
// the character leaves, and a component on an effect template that a spawned effect starts directly.
// Wetness is pushed only while a ramp runs; settled weather writes nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/object/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace ormo::render {

enum class WeatherType : int32_t { Rain = 0 };
enum class WeatherState : int32_t { ChangingToRain = 0, ChangingToFine = 1, Rain = 2, Fine = 3 };

struct WeatherInfo {
  WeatherType weatherType = WeatherType::Rain;
  float wetFactor = 1;  // target wetness, 0 dry to 1 fully wet
  std::vector<engine::AssetRef<engine::Template>> rainTemplateList;
  float thunderStep = 10;  // mean seconds between thunder steps
  float thunderRate = 0;   // chance of a thunder object at a step, 0 to 1
  std::vector<engine::AssetRef<engine::Template>> thunderTemplateList;

  static void Describe(auto& type) {
    type.Named("WeatherInfo");
    type.Saved("weatherType", &WeatherInfo::weatherType, engine::Says("the kind of weather"));
    type.Saved("wetFactor", &WeatherInfo::wetFactor,
               engine::Says("the target wetness, 0 dry to 1 fully wet"));
    type.Saved("rainTemplateList", &WeatherInfo::rainTemplateList,
               engine::Says("the rain effects' templates"));
    type.Saved("thunderStep", &WeatherInfo::thunderStep,
               engine::Says("mean seconds between thunder chances"));
    type.Saved("thunderRate", &WeatherInfo::thunderRate,
               engine::Says("the chance of thunder at each, 0 to 1"));
    type.Saved("thunderTemplateList", &WeatherInfo::thunderTemplateList,
               engine::Says("the thunder effects' templates"));
  }
};

class WeatherEffect : public engine::Component {
 public:
  float enterChangeTime = 0;  // seconds; 0 counts as a thousandth
  float leaveChangeTime = 0;
  WeatherInfo enterWeatherInfo;

  void SetRain(const WeatherInfo& weatherInfo, float changeTime);
  void SetFine(float changeTime);
  void SetThunder(const WeatherInfo& weatherInfo);

  WeatherState state() const { return m_WeatherState; }
  float currentWetFactor() const { return m_CurrentWetFactor; }
  engine::SceneObject* rainInstance() const { return m_RainTemplate.get(); }
  bool thunderOn() const { return m_UpdateThunder; }
  double nextThunderTime() const { return m_NextThunderTime; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(engine::Component& other) override;
  void OnTriggerExit(engine::Component& other) override;

  static void Describe(auto& type) {
    type.Named("WeatherEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterChangeTime", &WeatherEffect::enterChangeTime,
               engine::Says("seconds the weather blends in on entering"));
    type.Saved("leaveChangeTime", &WeatherEffect::leaveChangeTime,
               engine::Says("seconds it blends back on leaving"));
    type.Saved("enterWeatherInfo", &WeatherEffect::enterWeatherInfo,
               engine::Says("the weather inside the area"));
  }

 private:
  void StepWetness(float dt);
  void StepThunder();
  void FollowCamera();
  void ScheduleNextThunder(double now);
  void DestroyRain();
  void StopWeather();

  float m_CurrentWetFactor = 0;
  float m_TargetWetFactor = 0;
  float m_WetFactorChangeSpeed = 0;  // wetness per second
  float m_WetFactorChangeTime = 0;   // seconds left in the ramp
  engine::Handle<engine::SceneObject> m_RainTemplate;
  std::vector<engine::Handle<engine::ParticleSystem>> m_RainParticles;
  bool m_UpdateThunder = false;
  double m_NextThunderTime = 0;  // game time
  float m_ThunderRandomStep = 0;
  float m_ThunderRate = 0;
  std::vector<engine::AssetRef<engine::Template>> m_ThunderList;
  WeatherState m_WeatherState = WeatherState::Fine;
};

}  // namespace ormo::render
