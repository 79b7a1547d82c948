// WaterWaveEffect: one water wave over the main camera's picture per enable: the wave's strength fades from
// its start to 0 over a time, then the component deactivates its own object. It switches the stack's
// wave on every frame, so a wave started by one effect survives another's switching it off. A stack without
// a profile counts as no stack. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/scene/component.h"

namespace ormo::render {

class WaterWaveEffect : public engine::Component {
 public:
  float startStrength = 3;
  float fadeTime = 1;  // seconds
  float waterWaveDistance = 18;
  float waterWaveSpeed = 14;

  float currentStrength() const { return m_CurrentWaterWaveStrength; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("WaterWaveEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("startStrength", &WaterWaveEffect::startStrength,
               engine::Says("the ripple's strength at the start"));
    type.Saved("fadeTime", &WaterWaveEffect::fadeTime, engine::Says("seconds it fades"));
    type.Saved("waterWaveDistance", &WaterWaveEffect::waterWaveDistance,
               engine::Says("the ripple's spacing"));
    type.Saved("waterWaveSpeed", &WaterWaveEffect::waterWaveSpeed, engine::Says("the ripple's speed"));
  }

 private:
  engine::PostProcessStack* Stack();

  float m_StrengthChangeSpeed = 0;  // per second
  float m_CurrentWaterWaveStrength = 0;
  engine::Handle<engine::PostProcessStack> m_Stack;
};

}  // namespace ormo::render
