/*
 * Counts down the delay, then advances a lighting clock and sends the light's values and this
 * object's current position to the render settings, so the light follows the object. A finished
 * single run resets the shared light and then stays idle until OnEnable rewinds the clocks.
 */
#include "render/effects/point_light_effect.h"

#include "engine/object/keep_found.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "render/scene/blend_volume.h"
#include "render/settings/render_setting.h"

namespace ormo::render {

RenderSetting* PointLightEffect::Settings() {
  return engine::KeepFound(m_RenderSetting, RenderSetting::Instance);
}

void PointLightEffect::OnEnable() {
  m_LightingComplete = false;
  m_LightingTime = 0;
  m_Delay = delay;
}

void PointLightEffect::OnDisable() {
  if (RenderSetting* setting = Settings()) setting->UpdatePointLightDefault();
}

void PointLightEffect::Update() {
  if (m_LightingComplete) return;
  const float dt = engine::Time::deltaTime();
  m_Delay -= dt;
  // The frame that uses up the delay counts in full: with a delay of 0.5 and frames of 0.2, the
  // third frame leaves -0.1 and lights for 0.2.
  if (m_Delay > 0) return;
  m_LightingTime += dt;
  if (m_LightingTime >= duration) {
    if (!loop) {
      // The light ends here: the frame that resets it lights nothing again.
      if (RenderSetting* setting = Settings()) setting->UpdatePointLightDefault();
      m_LightingComplete = true;
      return;
    }
    // Keeps the overshoot so that loops do not drift: 1.05 of a duration of 1 goes on from 0.05.
    m_LightingTime -= duration;
  }
  float strength = pointLightStrength;
  if (!pointLightStrengthCurve.empty())
    strength *= pointLightStrengthCurve.Evaluate(BlendFraction(m_LightingTime, duration));
  if (RenderSetting* setting = Settings())
    setting->UpdatePointLight(pointLightColor, pointLightRange, strength, transform().position());
}

}  // namespace ormo::render
