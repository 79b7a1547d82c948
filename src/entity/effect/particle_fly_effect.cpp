/*
 * Turns the object toward a world point and replays its particle system with a forward speed
 * scaled to the distance; enabling records the multiplier that flights scale from and disabling
 * restores it.
 */
#include "entity/effect/particle_fly_effect.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

void ParticleFlyEffect::OnEnable() {
  m_ParticleSystem = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* system = m_ParticleSystem.get())
    m_BornVelocityZMultiplier = system->velocityZMultiplier();
}

void ParticleFlyEffect::OnDisable() {
  if (engine::ParticleSystem* system = m_ParticleSystem.get())
    system->SetVelocityZMultiplier(m_BornVelocityZMultiplier);
}

void ParticleFlyEffect::FlyToPos(Vector3 targetWorldPos, float rotateDegree) {
  engine::Transform& own = transform();
  Vector3 v = targetWorldPos - own.position();
  v.z = 0;
  own.SetForward(v);
  own.Rotate(Vector3(0, 0, rotateDegree), engine::Space::Self);
  engine::ParticleSystem* system = m_ParticleSystem.get();
  if (!system) return;
  // A range of nothing keeps the born speed.
  const float scale = baseRange > 0 ? glm::length(v) / baseRange : 1;
  // Scaling the recorded value, not the current one, keeps repeated flights from compounding: with
  // baseRange 5, a distance of 10 gives twice the born speed.
  system->SetVelocityZMultiplier(scale * m_BornVelocityZMultiplier);
  system->Stop();
  system->Play();
}

}  // namespace ormo::entity
