/*
 * Lets the caster travel while the cast's clips play. The hero is steered by joystick or by a
 * navigation path, with the joystick taking precedence, while other entities walk toward the last
 * synced position. The one-clip skill opens and closes movement by key events. The whirlwind
 * chains a lead-in, a timed loop and a closing clip, and moves freely during the loop. Both read
 * their speed from parameter slot 0 once the base start has run.
 */
#include "entity/skill/skill_free_move.h"

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "entity/avatar/entity_animation.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

// --- steering ---

float SkillFreeMoveBase::Speed() const { return m_CfgMoveSpeed * entity().SpeedRate(); }

// Steering is open from "hj" until "bs"; after "bs" the base class lets movement break the cast
// instead.
bool SkillFreeMoveBase::Steerable() const {
  return !RunsState(StateDefine::STATE_FEAR) && !RunsState(StateDefine::STATE_ROOT) &&
         IsEventHandled(POINT_HJ) && !IsEventHandled(POINT_BS);
}

void SkillFreeMoveBase::StopAgent() {
  if (engine::NavMeshAgent* navigation = agent(); navigation && entity().CheckNavMeshAgentValid())
    navigation->SetStopped(true);
}

void SkillFreeMoveBase::OnJoystickMove(float angle) {
  Skill::OnJoystickMove(angle);
  // The base call may switch the hero to a movement state, which can end this cast, so that is
  // tested before anything is steered.
  if (m_Ended || !Steerable()) return;
  m_IsMovingByJoystick = true;
  // The joystick takes over from a path in progress, and HeroUpdate stops following it.
  m_IsMovingByMoveToPoint = false;
  m_TargetAngle = angle;
  if (engine::NavMeshAgent* navigation = agent()) {
    navigation->SetEnabled(true);
    navigation->updatePosition = true;
  }
}

void SkillFreeMoveBase::OnJoystickRelease() {
  m_IsMovingByJoystick = false;
  if (engine::NavMeshAgent* navigation = agent()) {
    navigation->updatePosition = false;
    navigation->SetEnabled(false);
  }
}

void SkillFreeMoveBase::OnMoveToPoint(const Vector3& targetPos) {
  Skill::OnMoveToPoint(targetPos);
  if (m_Ended || !entity().IsHero() || !m_CanMove || m_IsMovingByJoystick ||
      RunsState(StateDefine::STATE_ROOT))
    return;
  engine::NavMeshAgent* navigation = agent();
  if (!navigation) return;
  // Releasing the joystick disables the agent, so it is switched on again before its validity is
  // tested.
  navigation->SetEnabled(true);
  if (!entity().CheckNavMeshAgentValid()) return;
  navigation->SetStopped(false);
  navigation->SetDestination(targetPos);
  m_IsMovingByMoveToPoint = true;
}

void SkillFreeMoveBase::Update() {
  if (entity().IsHero())
    HeroUpdate();
  else
    FollowUpdate();
}

void SkillFreeMoveBase::HeroUpdate() {
  if (!m_CanMove || RunsState(StateDefine::STATE_PULL)) return;
  EntityBehavior& owner = entity();
  if (m_IsMovingByJoystick) {
    owner.NavmeshAgentMove(m_TargetAngle, Speed());
    return;
  }
  engine::NavMeshAgent* navigation = agent();
  if (!m_IsMovingByMoveToPoint || !navigation || !owner.CheckNavMeshAgentValid()) return;
  // While a path is still pending, the distance test below could mistake it for an arrival.
  if (navigation->isStopped() || navigation->pathPending()) return;
  const Vector3 position = owner.GetPosition();
  const Vector3 next = navigation->nextPosition();
  // Only a horizontal change counts, since a difference in height alone gives no direction to
  // face.
  if (next.x != position.x || next.z != position.z) {
    navigation->SetSpeed(Speed());
    m_TargetAngle = core::CommonTool::DirectionToAngle(next - position);
    owner.SetPosition(next, false);
  }
  if (navigation->remainingDistance() <= navigation->stoppingDistance()) {
    // Within the stopping distance the hero is put exactly on the destination, and the path is
    // cleared so that it is not followed again.
    owner.SetPosition(navigation->destination(), true);
    navigation->ResetPath();
    m_IsMovingByMoveToPoint = false;
  }
}

void SkillFreeMoveBase::FollowUpdate() {
  if (m_IsArrived) return;
  if (RunsState(StateDefine::STATE_PULL)) {
    // A pull drops the current target; following resumes only with the next sync.
    m_IsArrived = true;
    return;
  }
  EntityBehavior& owner = entity();
  owner.TurnTowardAngle(m_SyncInfo.angle);
  const Vector3 position = owner.GetPosition();
  // Height is left out, so a target on a slope does not seem farther away than it is on the
  // ground.
  const Vector3 to_target = Flat(m_SyncInfo.pos - position);
  const float step = Speed() * DeltaTime();
  // At speed 5 and a frame of 0.02 s the step is 0.1: a target 0.08 away is snapped to, one 0.5
  // away is approached by 0.1. A zero offset also ends here, before Normalize would divide by its
  // length.
  if (glm::length(to_target) <= step) {
    owner.SetPosition(m_SyncInfo.pos, true);
    owner.SetAngle(m_SyncInfo.angle);
    m_IsArrived = true;
    return;
  }
  owner.SetPosition(position + Normalize(to_target) * step, true);
}

void SkillFreeMoveBase::UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) {
  // The hero is moved by its own input, so synced positions do not pull it back.
  if (entity().IsHero()) return;
  m_SyncInfo.pos = pos;
  m_SyncInfo.angle = angle;
  m_SyncInfo.type = type;
  m_IsArrived = false;
  m_PredictStep = 0;
  m_TargetAngle = angle;
}

void SkillFreeMoveBase::Destroy() {
  // A second call must not disable an agent that whatever follows the cast may already be using.
  if (m_Ended) return;
  if (m_EntityBehavior && entity().IsHero())
    if (engine::NavMeshAgent* navigation = agent()) {
      // HeroUpdate gave the agent the cast's speed, so the entity's own is put back. This comes
      // before the base Destroy, whose "end" callback can run scripts.
      navigation->SetSpeed(entity().Speed());
      navigation->SetEnabled(false);
    }
  Skill::Destroy();
}

// --- one clip ---

void SkillFreeMove::Start() {
  Skill::Start();
  if (!m_Ended) m_CfgMoveSpeed = Slot(0);
}

void SkillFreeMove::OnKeyEvent(EntityBehavior* owner, std::string eventName) {
  Skill::OnKeyEvent(owner, eventName);
  if (m_Ended) return;
  if (eventName == POINT_HJ) {
    m_CanMove = true;
  } else if (eventName == POINT_STOP_MOVE) {
    if (m_TargetAngle > 0) entity().SetAngle(m_TargetAngle);
    m_CanMove = false;
    StopAgent();
  }
}

// --- the whirlwind ---

SkillFreeMoveWhirlWind::SkillFreeMoveWhirlWind(EntityBehavior* entityBehavior, int skillId,
                                               std::string animName)
    : SkillFreeMoveBase(entityBehavior, skillId, animName),
      m_animNamePre(animName + SKILL_SUFFIX_PRE),
      m_animNameIdle(animName + SKILL_SUFFIX_IDLE),
      m_animNameCast(animName + SKILL_SUFFIX_CAST) {}

// The base start plays the lead-in through the overridden PlayAnimation, so the speed is set just
// after that clip begins.
void SkillFreeMoveWhirlWind::Start() {
  Skill::Start();
  if (!m_Ended) m_CfgMoveSpeed = Slot(0);
}

// The base name itself is not played: "spin" would give "spin_pre", "spin_idle" and "spin_cast".
void SkillFreeMoveWhirlWind::PlayAnimation() {
  if (Play(m_animNamePre, EntityAnimation::TRANSITION_DURATION, Bind(&SkillFreeMoveWhirlWind::OnPreKey)))
    return;
  EndSkilling();
  core::Logger::LogError(
      fmt::format("[SkillFreeMoveWhirlWind](PlayAnimation)anim not found:[{}], skillId:[{}], "
                  "avatar:[{}]",
                  m_animNamePre, m_SkillID, entity().GetAvatarName()),
      true, false);
}

void SkillFreeMoveWhirlWind::OnPreKey(EntityBehavior* owner, std::string eventName) {
  // Normal handling comes first, so scripts hear "pre_end" before the loop starts and may still
  // end the cast.
  OnKeyEvent(owner, eventName);
  if (!m_Ended && eventName == POINT_PRE_END) StartIdle();
}

void SkillFreeMoveWhirlWind::StartIdle() {
  // The loop has no key callback, because the clock in Update ends it and not an event.
  if (!Play(m_animNameIdle, EntityAnimation::TRANSITION_DURATION, {})) {
    // Read before the state ends, since ending it runs script callbacks that may remove the owner.
    const std::string avatar = entity().GetAvatarName();
    const double uid = entity().Uid;
    EndSkilling();
    core::Logger::LogError(
        fmt::format("[SkillFreeMoveWhirlWind](StartIdle)anim not found:[{}], skillId:[{}], "
                    "avatar:[{}], uid[{}]",
                    m_animNameIdle, m_SkillID, avatar, uid),
        true, false);
    return;
  }
  m_StartIdle = m_CanMove = true;
  // With slot 1 at 3, a loop that starts at time 10 gives way to the closing clip at the first
  // update from 13 on.
  m_EndLoopTime = Now() + Slot(1);
  if (engine::NavMeshAgent* navigation = agent(); navigation && entity().CheckNavMeshAgentValid())
    navigation->SetStopped(false);
}

void SkillFreeMoveWhirlWind::Update() {
  SkillFreeMoveBase::Update();
  if (!m_Ended && m_StartIdle && Now() >= m_EndLoopTime) StartCast();
}

void SkillFreeMoveWhirlWind::StartCast() {
  // The closing clip reports through the ordinary handler, so its "end" event can finish the cast.
  if (!Play(m_animNameCast, EntityAnimation::TRANSITION_DURATION, KeyCallback())) {
    const std::string avatar = entity().GetAvatarName();
    EndSkilling();
    core::Logger::LogError(
        fmt::format("[SkillFreeMoveWhirlWind](StartCast)anim not found:[{}], skillId:[{}], "
                    "avatar:[{}]",
                    m_animNameCast, m_SkillID, avatar),
        true, false);
    return;
  }
  if (m_TargetAngle > 0) entity().SetAngle(m_TargetAngle);
  // Clearing the loop flag keeps Update from starting the closing clip again on the next frame.
  m_StartIdle = m_CanMove = false;
  StopAgent();
}

void SkillFreeMoveWhirlWind::Destroy() {
  if (m_Ended) return;
  SkillFreeMoveBase::Destroy();
  // The "end" callback raised by the base may have removed the owner.
  if (!m_EntityBehavior) return;
  if (EntityAnimation* anim = entity().animation()) {
    // The base unregisters only the unsuffixed name. The loop clip needs no entry here, as it was
    // played without a callback.
    anim->UnregisterAnimationEventCallback(m_animNamePre, Bind(&SkillFreeMoveWhirlWind::OnPreKey));
    anim->UnregisterAnimationEventCallback(m_animNameCast, KeyCallback());
  }
}

}  // namespace ormo::entity
