/*
 * Runs a spawned effect from stored deadlines: Mount, Pause and Simulate leave times in members,
 * and Update compares them with the game clock to detach, pause, resume or fast-forward, while
 * LateUpdate imposes the rotation mode. Particle systems, animators and weapon trails are gathered
 * on first use and kept as handles, so users of the lists check each one for a destroyed
 * component. The ghost, line and weather companions are looked up on the root of the transform
 * hierarchy; when one is missing, the call logs an error and returns.
 */
#include "entity/effect/sfx_behavior.h"

#include <algorithm>

#include "core/logger.h"
#include "core/world/layer_mask.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "entity/avatar/entity_avatar.h"
#include "entity/effect/ghost_shadow_effect.h"
#include "entity/effect/line_render_effect.h"
#include "entity/effect/render_quality.h"
#include "render/weather/weather_effect.h"

namespace ormo::entity {
namespace {

// Shared by all instances; -1 means not built yet, so a mask set by a script before the first
// enabling is kept.
Global<int> third_party_mask(-1);

float Now() { return static_cast<float>(engine::Time::time()); }

// Sets one bit per layer that exists: layers 8, 9 and 10 would give 0x700. A name with a negative
// number adds nothing.
int BuildThirdPartyMask() {
  int mask = 0;
  for (const char* name : {"Effect", "EffectHigh", "EffectPerfect"}) {
    const int layer = core::LayerMask::LayerNumber(name);
    if (layer >= 0) mask |= 1 << (layer & 31);
  }
  return mask;
}

}  // namespace

int SfxBehavior::THIRD_PARTY_EFFECT_MASK() { return *third_party_mask; }
void SfxBehavior::SetTHIRD_PARTY_EFFECT_MASK(int mask) { *third_party_mask = mask; }

const std::vector<engine::Handle<engine::ParticleSystem>>& SfxBehavior::particleSystems() {
  // A flag rather than an empty list marks the search as done, so an effect without particle
  // systems is not searched again. Systems added to the object later are not picked up.
  if (!particles_found_) {
    particles_found_ = true;
    for (auto* system : sceneObject().GetComponentsInChildren<engine::ParticleSystem>(true))
      m_ParticleSystemArray.emplace_back(system);
  }
  return m_ParticleSystemArray;
}

const std::vector<engine::Handle<engine::Animator>>& SfxBehavior::animators() {
  if (!animators_found_) {
    animators_found_ = true;
    for (auto* animator : sceneObject().GetComponentsInChildren<engine::Animator>(false))
      m_AnimatorArray.emplace_back(animator);
  }
  return m_AnimatorArray;
}

const std::vector<engine::Handle<engine::WeaponTrail>>& SfxBehavior::weaponTrails() {
  if (!trails_found_) {
    trails_found_ = true;
    for (auto* trail : sceneObject().GetComponentsInChildren<engine::WeaponTrail>(true))
      m_WeaponTrailArray.emplace_back(trail);
  }
  return m_WeaponTrailArray;
}

void SfxBehavior::OnEnable() {
  m_Transform = &transform();
  if (*third_party_mask == -1) *third_party_mask = BuildThirdPartyMask();
  m_PauseTime = 0;
  m_PauseResumeTime = 0;
  m_IsPaused = false;
}

void SfxBehavior::OnDisable() {
  if (m_ParticleStartDelayDict) {
    // Start delays belong to the particle systems, not to one use of the effect, so they are put
    // back before the instance is used again.
    for (const RecordedDelay& recorded : *m_ParticleStartDelayDict)
      if (engine::ParticleSystem* system = recorded.system.get()) system->startDelay = recorded.delay;
    m_ParticleStartDelayDict.reset();
  }
  // A pooled effect put away while paused would come back frozen, with no window left to resume it.
  if (m_IsPaused) {
    SetSpeeds(1);
    m_IsPaused = false;
  }
}

void SfxBehavior::Update() {
  const float now = Now();
  if (m_UnmountTime > 0 && now > m_UnmountTime) DetachFromParent();
  // The pause is tested before the resume. If one long frame passes both deadlines, the effect is
  // paused and resumed in the same Update and ends up playing at speed 1.
  if (m_PauseTime > 0 && now > m_PauseTime && !m_IsPaused) PauseNow();
  if (m_PauseResumeTime > 0 && now > m_PauseResumeTime) Resume();
  if (m_SimulateTime > 0) FastForward();
}

void SfxBehavior::LateUpdate() {
  // The rotation is written anew each frame because a mounted effect would otherwise turn with its
  // parent.
  switch (m_RotaionType) {
    case ERotationType::KeepIdentityRotation:
      transform().SetRotation(Quaternion(1, 0, 0, 0));
      break;
    case ERotationType::KeepBornRotation:
      transform().SetRotation(m_BornRotation);
      break;
    case ERotationType::NoRotation:
      break;
  }
}

void SfxBehavior::UpdateSfx(float x, float y, float z, float angle) {
  engine::Transform& own = transform();
  own.SetPosition(Vector3(x, y, z));
  // Only the heading is replaced; the effect keeps its own x and z angles.
  Vector3 euler = own.eulerAngles();
  euler.y = angle;
  own.SetEulerAngles(euler);
  // Placing the effect in the world cancels a pending unmount and the rotation mode that an
  // earlier mount chose.
  m_UnmountTime = 0;
  m_RotaionType = ERotationType::NoRotation;
}

void SfxBehavior::Mount(engine::Transform* parent, float unmountDelay, int rotationType) {
  if (!parent) throw Error("the parent to mount on is missing");
  // Clamping keeps the cast within the enum: 7 becomes KeepBornRotation and -1 becomes NoRotation.
  m_RotaionType = static_cast<ERotationType>(std::clamp(rotationType, 0, 2));
  engine::Transform& own = transform();
  // Must be read before the pose is changed below, or the rotation taken from the parent would be
  // kept in its place.
  if (m_RotaionType == ERotationType::KeepBornRotation) m_BornRotation = own.rotation();
  // Only a positive delay really attaches the effect. Otherwise it copies the parent's pose once
  // and stays where it is in the hierarchy, so it does not follow the parent.
  if (unmountDelay > 0) {
    own.SetParent(parent, false);
    own.SetLocalPosition(Vector3(0));
    own.SetLocalRotation(Quaternion(1, 0, 0, 0));
    m_UnmountTime = Now() + unmountDelay;
  } else {
    own.SetPositionAndRotation(parent->position(), parent->rotation());
    m_UnmountTime = 0;
  }
}

void SfxBehavior::MountSfx(engine::Transform* parent, float unmountDelay, int rotationType) {
  Mount(parent, unmountDelay, rotationType);
}

void SfxBehavior::SetTrailSfx(engine::Transform* parent, float unmountDelay, int rotationType) {
  Mount(parent, unmountDelay, rotationType);
  for (const auto& trail : weaponTrails())
    if (engine::WeaponTrail* found = trail.get()) found->Activate();
}

void SfxBehavior::UpdateLink(engine::Transform* src, engine::Transform* dest) {
  auto* line = transform().root().GetComponent<LineRenderEffect>();
  if (!line) {
    core::Logger::LogError(
        fmt::format("[SfxBehavior](SetLink)Component LineRenderEffect not found:[{}]", sceneObject().name()),
        true, false);
    return;
  }
  line->startTransform = src;
  line->endTransform = dest;
  m_UnmountTime = 0;
  m_RotaionType = ERotationType::NoRotation;
}

void SfxBehavior::SetGhostEffect(engine::SceneObject* target) {
  // Qualities 0 and 1 skip the after-images; a scene without render settings still gets them.
  if (const std::optional<int> quality = SceneRenderQuality(); quality && *quality <= 1) return;
  auto* ghost = transform().root().GetComponent<GhostShadowEffect>();
  if (!ghost) {
    core::Logger::LogError(
        fmt::format("[SfxBehavior](UpdateGhostEffect)Component GhostShadowEffect not found:[{}]",
                    sceneObject().name()),
        true, false);
    return;
  }
  EntityAvatar* avatar = target ? target->GetComponent<EntityAvatar>() : nullptr;
  if (!avatar) {
    core::Logger::LogError(fmt::format("[SfxBehavior](UpdateGhostEffect)EntityAvatar not found:[{}]",
                                       target ? target->name() : "null"),
                           true, false);
    return;
  }
  if (!ghost->enabled()) ghost->SetEnabled(true);
  // Enabling the component is not enough when its object is inactive in the hierarchy; the effect
  // is then not started.
  if (!ghost->isActiveAndEnabled()) return;
  ghost->StartEffect(target, avatar->BodyTransform(), avatar->HairTransform(), avatar->MountedSubPart());
}

void SfxBehavior::SetWeatherSfx() {
  auto* weather = transform().root().sceneObject().GetComponent<render::WeatherEffect>();
  if (!weather) {
    core::Logger::LogError(fmt::format("[SfxBehavior](SetWeatherSfx)component WeahterEffect not found:[{}]",
                                       sceneObject().name()),
                           true, false);
    return;
  }
  weather->SetRain(weather->enterWeatherInfo, weather->enterChangeTime);
}

void SfxBehavior::SetLocalPosition(float x, float y, float z) {
  transform().SetLocalPosition(Vector3(x, y, z));
}

void SfxBehavior::OffsetY(float offsetY) {
  engine::Transform& own = transform();
  Vector3 position = own.position();
  position.y += offsetY;
  own.SetPosition(position);
}

bool SfxBehavior::DetachFromParent() {
  engine::Transform& own = transform();
  if (!own.parent()) return false;
  own.SetParent(nullptr, true);
  // Cleared on a manual detach too, so the old deadline cannot take the effect off a parent it is
  // given later.
  m_UnmountTime = 0;
  return true;
}

void SfxBehavior::ResetScale() { transform().SetLocalScale(Vector3(1)); }

void SfxBehavior::SetSpeeds(float speed) {
  for (const auto& handle : particleSystems())
    if (engine::ParticleSystem* system = handle.get()) system->simulationSpeed = speed;
  for (const auto& handle : animators())
    if (engine::Animator* animator = handle.get()) animator->SetSpeed(speed);
}

void SfxBehavior::SetSpeed(float speed) { SetSpeeds(speed); }

void SfxBehavior::Pause(float pauseDelay, float pauseTime) {
  const float now = Now();
  // At time 10, a delay of 0.5 and a length of 2 pause the effect after 10.5 and resume it after
  // 12.5. A second call replaces both deadlines.
  m_PauseTime = now + pauseDelay;
  m_PauseResumeTime = now + pauseDelay + pauseTime;
}

void SfxBehavior::PauseNow() {
  for (const auto& handle : particleSystems())
    if (engine::ParticleSystem* system = handle.get()) system->Pause(false);
  SetSpeeds(0);
  m_IsPaused = true;
}

void SfxBehavior::Resume() {
  // Both deadlines go first, so resuming by hand also cancels a pause that has not begun.
  m_PauseTime = 0;
  m_PauseResumeTime = 0;
  for (const auto& handle : particleSystems())
    if (engine::ParticleSystem* system = handle.get()) system->Play(false);
  SetSpeeds(1);
  m_IsPaused = false;
}

void SfxBehavior::Simulate(float simulateTime) { m_SimulateTime = simulateTime; }

void SfxBehavior::FastForward() {
  const float t = m_SimulateTime;
  // The request is used up before any early return, so it is served once.
  m_SimulateTime = 0;
  if (particleSystems().empty()) return;
  for (const auto& handle : m_ParticleSystemArray) {
    engine::ParticleSystem* system = handle.get();
    if (!system || !system->IsAlive(false)) continue;
    float s = t;
    const float d = system->startDelay;
    // The skipped time eats into the start delay first. Skipping 2 seconds with a delay of 0.5
    // leaves no delay and simulates 1.5; with a delay of 3 it leaves a delay of 1 and simulates 0.
    if (d > 0) {
      if (!m_ParticleStartDelayDict)
        m_ParticleStartDelayDict = std::make_unique<std::vector<RecordedDelay>>();
      // Only the first delay seen is recorded. A second fast-forward would otherwise store the
      // already shortened value, and OnDisable would restore that.
      const bool known =
          std::any_of(m_ParticleStartDelayDict->begin(), m_ParticleStartDelayDict->end(),
                      [&](const RecordedDelay& recorded) { return recorded.system.get() == system; });
      if (!known) m_ParticleStartDelayDict->push_back({system, d});
      if (d > s) {
        system->startDelay = d - s;
        s = 0;
      } else {
        system->startDelay = 0;
        s -= d;
      }
    }
    system->Simulate(s, true, true, true);
    system->Play(true);
  }
  for (const auto& handle : animators()) {
    engine::Animator* animator = handle.get();
    if (!animator) continue;
    for (int layer = 0; layer < animator->layerCount(); ++layer)
      animator->PlayAtSeconds(animator->CurrentState(layer).short_name_hash, layer, t);
  }
}

void SfxBehavior::SetActive(bool active) { sceneObject().SetActive(active); }

void SfxBehavior::SetQuality(bool isThirdParty) {
  const int mask = *third_party_mask;
  for (const auto& handle : particleSystems()) {
    engine::ParticleSystem* system = handle.get();
    if (!system) continue;
    engine::SceneObject& object = system->sceneObject();
    // Objects outside the masked layers are left alone; the & 31 keeps the shift within the width
    // of an int.
    if (object.layer() < 0 || !(mask & (1 << (object.layer() & 31)))) continue;
    // The flag is compared first, so SetActive is called only where it changes something.
    if (isThirdParty && object.activeFlag())
      object.SetActive(false);
    else if (!isThirdParty && !object.activeFlag())
      object.SetActive(true);
  }
}

}  // namespace ormo::entity
