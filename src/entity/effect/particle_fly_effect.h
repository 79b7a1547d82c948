// ParticleFlyEffect: aims a particle burst at a point on the screen plane (the UI's reward effects): the
// object turns toward the point, the burst's forward speed scales with the distance over `baseRange`, and
// the system plays again. Disabling puts the speed back. Main thread only.
#pragma once

#include "engine/object/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class ParticleFlyEffect final : public engine::Component {
 public:
  float baseRange = 5;  // the distance flown at the born speed
  float m_BornVelocityZMultiplier = 0;

  void FlyToPos(Vector3 targetWorldPos, float rotateDegree);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("ParticleFlyEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("baseRange", &ParticleFlyEffect::baseRange,
               engine::Says("the distance flown at the born speed"));
    type.Method("FlyToPos", &ParticleFlyEffect::FlyToPos,
                engine::Says("targetWorldPos, rotateDegree", "sends the particles flying to a point"));
  }

 private:
  engine::Handle<engine::ParticleSystem> m_ParticleSystem;
};

}  // namespace ormo::entity
