/*
 * Draws a random peak on enable, then scales it by the curve each frame until the duration is
 * over. The end runs through deactivation, so OnDisable is the one place that restores the
 * default, whether the flash finished or was cut short.
 */
#include "render/effects/thunder_effect.h"

#include "engine/device/random.h"
#include "engine/object/keep_found.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/scene/blend_volume.h"
#include "render/settings/render_setting.h"

namespace ormo::render {

RenderSetting* ThunderEffect::Settings() {
  return engine::KeepFound(m_RenderSetting, RenderSetting::Instance);
}

void ThunderEffect::OnEnable() {
  m_ThunderTime = 0;
  // With the defaults 2 and 1 the peak lies between 1 and 3.
  m_ThunderStrength = thunderStrength + engine::Random::Range(-thunderStrengthRandom, thunderStrengthRandom);
  if (RenderSetting* setting = Settings()) {
    setting->UpdateThunder(thunderColor, thunderDirection);
    setting->UpdateThunderStrength(0);
  }
}

void ThunderEffect::OnDisable() {
  if (RenderSetting* setting = Settings()) setting->UpdateThunderDefault();
}

void ThunderEffect::Update() {
  m_ThunderTime += engine::Time::deltaTime();
  if (m_ThunderTime >= duration) {
    sceneObject().SetActive(false);
    // Deactivating has already reset the thunder; going on would write a strength over that
    // default.
    return;
  }
  if (RenderSetting* setting = Settings())
    setting->UpdateThunderStrength(m_ThunderStrength *
                                   thunderStrengthCurve.Evaluate(BlendFraction(m_ThunderTime, duration)));
}

}  // namespace ormo::render
