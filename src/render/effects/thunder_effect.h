// ThunderEffect: one lightning flash per enable. It sets the thunder colour and direction, then drives the
// thunder strength along a curve for a duration, and ends by deactivating its own object, which puts the
// thunder back to its default. The weather's thunder objects carry it. Writes nothing without a
// render-settings object. Main thread only.
#pragma once

#include "engine/animation/curve.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::render {

class RenderSetting;

class ThunderEffect : public engine::Component {
 public:
  Color thunderColor{0.5f, 0.5f, 0.5f, 1};
  Vector3 thunderDirection{1, 1, 1};
  float thunderStrength = 2;
  float thunderStrengthRandom = 1;
  engine::AnimationCurve thunderStrengthCurve;  // over 0..1 of the duration
  float duration = 0;                           // seconds

  // The peak of this flash: the strength with its random share.
  float flashStrength() const { return m_ThunderStrength; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("ThunderEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("thunderColor", &ThunderEffect::thunderColor, engine::Says("the flash's colour"));
    type.Saved("thunderDirection", &ThunderEffect::thunderDirection, engine::Says("the flash's direction"));
    type.Saved("thunderStrength", &ThunderEffect::thunderStrength, engine::Says("the flash's strength"));
    type.Saved("thunderStrengthRandom", &ThunderEffect::thunderStrengthRandom,
               engine::Says("a random addition to the strength"));
    type.Saved("thunderStrengthCurve", &ThunderEffect::thunderStrengthCurve,
               engine::Says("the strength over the duration"));
    type.Saved("duration", &ThunderEffect::duration, engine::Says("seconds the flash lasts"));
  }

 private:
  RenderSetting* Settings();

  float m_ThunderTime = 0;
  float m_ThunderStrength = 0;
  engine::Handle<RenderSetting> m_RenderSetting;
};

}  // namespace ormo::render
