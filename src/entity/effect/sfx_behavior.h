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
                        &SfxBehavior::SetTHIRD_PARTY_EFFECT_MASK,
                        engine::Says("the layers \"Effect\", \"EffectHigh\" and \"EffectPerfect\""));
    type.Enum(
        "ERotationType", {{"NoRotation", 0}, {"KeepIdentityRotation", 1}, {"KeepBornRotation", 2}},
        engine::Says("how a mounted effect turns: NoRotation 0, KeepIdentityRotation 1, KeepBornRotation 2"));
    type.Method("UpdateSfx", &SfxBehavior::UpdateSfx,
                engine::Says("x, y, z, angle", "puts the effect at the point, turned to the heading"));
    type.Method(
        "MountSfx", &SfxBehavior::MountSfx,
        engine::Says("parent, unmountDelay, rotationType",
                     "mounts the effect on parent, taking it off after unmountDelay seconds when positive"));
    type.Method(
        "SetTrailSfx", &SfxBehavior::SetTrailSfx,
        engine::Says("parent, unmountDelay, rotationType", "mounts it and switches its weapon trails on"));
    type.Method("UpdateLink", &SfxBehavior::UpdateLink,
                engine::Says("src, dest", "draws the effect's line from src to dest"));
    type.Method("SetGhostEffect", &SfxBehavior::SetGhostEffect,
                engine::Says("target", "starts after-images of the target entity"));
    type.Method("SetWeatherSfx", &SfxBehavior::SetWeatherSfx,
                engine::Says("", "starts the weather that the effect carries"));
    type.Method("SetLocalPosition", &SfxBehavior::SetLocalPosition,
                engine::Says("x, y, z", "sets the local position"));
    type.Method("OffsetY", &SfxBehavior::OffsetY, engine::Says("offsetY", "raises the effect by offsetY"));
    type.Method(
        "DetachFromParent", &SfxBehavior::DetachFromParent,
        engine::Says("", "takes the effect off its parent, keeping its pose; false without a parent"));
    type.Method("ResetScale", &SfxBehavior::ResetScale, engine::Says("", "local scale back to one"));
    type.Method("SetSpeed", &SfxBehavior::SetSpeed,
                engine::Says("speed", "the speed of its particles and animators"));
    type.Method("Pause", &SfxBehavior::Pause,
                engine::Says("pauseDelay, pauseTime",
                             "pauses the effect pauseDelay seconds from now for pauseTime seconds"));
    type.Method("Resume", &SfxBehavior::Resume, engine::Says("", "plays the effect again at speed 1"));
    type.Method("Simulate", &SfxBehavior::Simulate,
                engine::Says("simulateTime", "fast-forwards by simulateTime seconds next frame"));
    type.Method("SetActive", &SfxBehavior::SetActive,
                engine::Says("active", "shows or hides the effect's object"));
    type.Method("SetQuality", &SfxBehavior::SetQuality,
                engine::Says("isThirdParty", "shows or hides the particle objects on the effect layers"));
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
