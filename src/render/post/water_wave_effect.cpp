/*
 * Starts a water wave at full strength on enable and lowers it linearly each Update until less
 * than one step remains. OnEnable fixes the rate and writes all three wave settings, after which
 * Update changes only the strength.
 */
#include "render/post/water_wave_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/post/camera_stack.h"

namespace ormo::render {
namespace {

constexpr float kShortest = 0.001f;

}  // namespace

engine::PostProcessStack* WaterWaveEffect::Stack() { return KeptMainStack(m_Stack); }

void WaterWaveEffect::OnEnable() {
  // Start strength 3 over 1 s gives 3 per second, or 0.06 in a 0.02 s frame. The floors avoid
  // division by zero and keep the rate positive, so a start strength of 0 still ends.
  m_StrengthChangeSpeed = std::max(startStrength, kShortest) / std::max(fadeTime, kShortest);
  engine::PostProcessStack* stack = Stack();
  if (!stack) return;
  stack->SetWaterWaveActive(true);
  m_CurrentWaterWaveStrength = startStrength;
  stack->profile()->waterWave.settings = {waterWaveDistance, waterWaveSpeed, m_CurrentWaterWaveStrength};
}

void WaterWaveEffect::OnDisable() {
  if (engine::PostProcessStack* stack = Stack()) stack->SetWaterWaveActive(false);
  m_CurrentWaterWaveStrength = 0;
}

void WaterWaveEffect::Update() {
  engine::PostProcessStack* stack = Stack();
  if (!stack) return;
  stack->SetWaterWaveActive(true);
  const float dt = engine::Time::deltaTime();
  const float step = m_StrengthChangeSpeed * dt;
  if (std::abs(m_CurrentWaterWaveStrength) < step) {
    sceneObject().SetActive(false);
    // The disable step may have taken the profile with the stack.
    if ((stack = Stack())) stack->profile()->waterWave.settings.waterWaveStrength = 0;
    return;
  }
  m_CurrentWaterWaveStrength -= step;
  stack->profile()->waterWave.settings.waterWaveStrength = m_CurrentWaterWaveStrength;
}

}  // namespace ormo::render
