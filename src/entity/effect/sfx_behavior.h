// SfxBehavior: the root of every effect instance that the scripts spawn. It mounts the effect on a node for
// a while or places it in the world, keeps a rotation mode, pauses it for a window, fast-forwards it,
// changes its speed, hides its effect-layer parts on other players' effects, and starts the companions
// that the template may carry: the after-image trail, the two-point line and the weather change.
//
// Instances are pooled: enabling clears the pause window, disabling restores fast-forwarded start delays
// and the speeds of a paused effect. Child components are looked up once and kept. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/effects/weapon_trail.h"
#include "engine/object/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::entity {

enum class ERotationType { NoRotation = 0, KeepIdentityRotation = 1, KeepBornRotation = 2 };

class SfxBehavior final : public engine::Component {
 public:
  // Layers "Effect", "EffectHigh" and "EffectPerfect"; -1 until the first instance is enabled.
  static int THIRD_PARTY_EFFECT_MASK();
  static void SetTHIRD_PARTY_EFFECT_MASK(int mask);

  float m_UnmountTime = 0;  // game time at which the effect leaves its parent; 0 = none
  float m_PauseTime = 0;
  float m_PauseResumeTime = 0;
  float m_SimulateTime = 0;  // seconds to fast-forward on the next frame
  bool m_IsPaused = false;
  ERotationType m_RotaionType = ERotationType::NoRotation;
  Quaternion m_BornRotation{1, 0, 0, 0};

  void UpdateSfx(float x, float y, float z, float angle);
  void MountSfx(engine::Transform* parent, float unmountDelay, int rotationType);
  void SetTrailSfx(engine::Transform* parent, float unmountDelay, int rotationType);
  void UpdateLink(engine::Transform* src, engine::Transform* dest);
  void SetGhostEffect(engine::SceneObject* target);
  void SetWeatherSfx();
  void SetLocalPosition(float x, float y, float z);
  void OffsetY(float offsetY);
  bool DetachFromParent();
  void ResetScale();
  void SetSpeed(float speed);
  void Pause(float pauseDelay, float pauseTime);
  void Resume();
  void Simulate(float simulateTime);
  void SetActive(bool active);
  void SetQuality(bool isThirdParty);

  const std::vector<engine::Handle<engine::ParticleSystem>>& particleSystems();
  const std::vector<engine::Handle<engine::Animator>>& animators();

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("SfxBehavior");
    type.Base(engine::of<engine::Component>);
    type.StaticProperty("THIRD_PARTY_EFFECT_MASK", &SfxBehavior::THIRD_PARTY_EFFECT_MASK,
                        &SfxBehavior::SetTHIRD_PARTY_EFFECT_MASK);
    type.Enum("ERotationType", {{"NoRotation", 0}, {"KeepIdentityRotation", 1}, {"KeepBornRotation", 2}});
    type.Method("UpdateSfx", &SfxBehavior::UpdateSfx);
    type.Method("MountSfx", &SfxBehavior::MountSfx);
    type.Method("SetTrailSfx", &SfxBehavior::SetTrailSfx);
    type.Method("UpdateLink", &SfxBehavior::UpdateLink);
    type.Method("SetGhostEffect", &SfxBehavior::SetGhostEffect);
    type.Method("SetWeatherSfx", &SfxBehavior::SetWeatherSfx);
    type.Method("SetLocalPosition", &SfxBehavior::SetLocalPosition);
    type.Method("OffsetY", &SfxBehavior::OffsetY);
    type.Method("DetachFromParent", &SfxBehavior::DetachFromParent);
    type.Method("ResetScale", &SfxBehavior::ResetScale);
    type.Method("SetSpeed", &SfxBehavior::SetSpeed);
    type.Method("Pause", &SfxBehavior::Pause);
    type.Method("Resume", &SfxBehavior::Resume);
    type.Method("Simulate", &SfxBehavior::Simulate);
    type.Method("SetActive", &SfxBehavior::SetActive);
    type.Method("SetQuality", &SfxBehavior::SetQuality);
  }

 private:
  void Mount(engine::Transform* parent, float unmountDelay, int rotationType);
  void PauseNow();
  void FastForward();
  void SetSpeeds(float speed);
  const std::vector<engine::Handle<engine::WeaponTrail>>& weaponTrails();

  std::vector<engine::Handle<engine::ParticleSystem>> m_ParticleSystemArray;
  std::vector<engine::Handle<engine::Animator>> m_AnimatorArray;
  std::vector<engine::Handle<engine::WeaponTrail>> m_WeaponTrailArray;
  bool particles_found_ = false;
  bool animators_found_ = false;
  bool trails_found_ = false;
  engine::Handle<engine::Transform> m_Transform;
  struct RecordedDelay {
    engine::Handle<engine::ParticleSystem> system;
    float delay = 0;  // seconds, as it was before the first fast-forward
  };
  // Start delays from before a fast-forward changed them; made on demand. A few systems per effect.
  std::unique_ptr<std::vector<RecordedDelay>> m_ParticleStartDelayDict;
};

}  // namespace ormo::entity
