/*
 * Steps a small state machine once per Update and publishes its strength through Push, which keeps
 * the member and the shader global equal. Only the two fades write; during the hold and after the
 * end the last value stands. OnEnable rewinds to the first stage from any point.
 */
#include "render/effects/dark_effect.h"

#include <algorithm>

#include "engine/render/shader_globals.h"
#include "engine/render/shader_properties.h"
#include "engine/time/time.h"
#include "render/scene/blend_volume.h"

namespace ormo::render {

int DarkEffect::DarkStrengthId() {
  static const int id = engine::PropertyId("_VK_DarkStrength");
  return id;
}

void DarkEffect::Push(float strength) {
  m_CurDarkStrength = strength;
  engine::ShaderGlobals::SetFloat(DarkStrengthId(), strength);
}

void DarkEffect::OnEnable() {
  m_CurStageTime = 0;
  m_CurDarStage = EDarkStage::EDarkStageFadeIn;
  Push(0);
}

void DarkEffect::OnDisable() { Push(0); }

void DarkEffect::Update() {
  const float dt = engine::Time::deltaTime();
  switch (m_CurDarStage) {
    case EDarkStage::EDarkStageFadeIn:
      m_CurStageTime += dt;
      // A time of 0 reaches the end at once.
      Push(std::min(BlendFraction(m_CurStageTime, fadeInTime) * destDarkStrength, destDarkStrength));
      // Time beyond the stage's end is dropped, and at most one stage is left per Update, so even
      // a very long frame passes through every stage.
      if (m_CurStageTime >= fadeInTime) {
        m_CurDarStage = EDarkStage::EDarkStageKeep;
        m_CurStageTime = 0;
      }
      break;
    case EDarkStage::EDarkStageKeep:
      m_CurStageTime += dt;
      // Strictly greater, unlike the fades: with a keepTime of 0, a frame whose delta is 0 stays
      // in this stage.
      if (m_CurStageTime > keepTime) {
        m_CurDarStage = EDarkStage::EDarkStageFadeOut;
        m_CurStageTime = 0;
      }
      break;
    case EDarkStage::EDarkStageFadeOut:
      m_CurStageTime += dt;
      // With destDarkStrength 0.8, a fraction of 0.25 gives 0.8 - 0.2 = 0.6.
      Push(std::max(0.f, destDarkStrength - BlendFraction(m_CurStageTime, fadeOutTime) * destDarkStrength));
      if (m_CurStageTime >= fadeOutTime) {
        m_CurDarStage = EDarkStage::EDarkStageEnd;
        m_CurStageTime = 0;
      }
      break;
    case EDarkStage::EDarkStageEnd:
      break;
  }
}

}  // namespace ormo::render
