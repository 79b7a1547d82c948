// PointLightEffect: a timed point light fed every frame into the scene's single shader point light, after
// a delay, for a duration, once or looping. The scene has one such light: the last effect to write in a
// frame wins. Writes nothing without a render-settings object. Main thread only.
#pragma once

#include "engine/animation/curve.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::render {

class RenderSetting;

class PointLightEffect : public engine::Component {
 public:
  Color pointLightColor{0, 0, 0, 1};
  float pointLightRange = 10;
  float pointLightStrength = 0;
  engine::AnimationCurve pointLightStrengthCurve;  // over 0..1 of the duration; optional
  float duration = 0;                              // seconds
  bool loop = false;
  float delay = 0;

  bool complete() const { return m_LightingComplete; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("PointLightEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("pointLightColor", &PointLightEffect::pointLightColor, engine::Says("the light's colour"));
    type.Saved("pointLightRange", &PointLightEffect::pointLightRange, engine::Says("the light's reach"));
    type.Saved("pointLightStrength", &PointLightEffect::pointLightStrength,
               engine::Says("the light's strength"));
    type.Saved("pointLightStrengthCurve", &PointLightEffect::pointLightStrengthCurve,
               engine::Says("its strength over the duration"));
    type.Saved("duration", &PointLightEffect::duration, engine::Says("seconds the light lasts"));
    type.Saved("loop", &PointLightEffect::loop, engine::Says("start over at the end"));
    type.Saved("delay", &PointLightEffect::delay, engine::Says("seconds before it lights"));
  }

 private:
  RenderSetting* Settings();

  float m_LightingTime = 0;
  float m_Delay = 0;
  bool m_LightingComplete = false;
  engine::Handle<RenderSetting> m_RenderSetting;
};

}  // namespace ormo::render
