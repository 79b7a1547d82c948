// DarkEffect: fades the whole scene towards darkness, holds, and fades back, through the global shader
// float "_VK_DarkStrength". Restarted on every enable; switching it off gives the light back at once.
// It writes the shader global directly, so it works without a render-settings object. Main thread only.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace ormo::render {

class DarkEffect : public engine::Component {
 public:
  enum class EDarkStage : int32_t {
    EDarkStageFadeIn = 1,
    EDarkStageKeep = 2,
    EDarkStageFadeOut = 3,
    EDarkStageEnd = 4
  };

  float destDarkStrength = 0;
  float fadeInTime = 1;  // seconds
  float keepTime = 0;
  float fadeOutTime = 1;

  EDarkStage stage() const { return m_CurDarStage; }
  float darkStrength() const { return m_CurDarkStrength; }
  // The id of the global "_VK_DarkStrength".
  static int DarkStrengthId();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("DarkEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("destDarkStrength", &DarkEffect::destDarkStrength, engine::Says("how dark the scene gets"));
    type.Saved("fadeInTime", &DarkEffect::fadeInTime, engine::Says("seconds to darken"));
    type.Saved("keepTime", &DarkEffect::keepTime, engine::Says("seconds it stays dark"));
    type.Saved("fadeOutTime", &DarkEffect::fadeOutTime, engine::Says("seconds to brighten again"));
  }

 private:
  void Push(float strength);

  float m_CurStageTime = 0;
  float m_CurDarkStrength = 0;
  EDarkStage m_CurDarStage = EDarkStage::EDarkStageEnd;
};

}  // namespace ormo::render
