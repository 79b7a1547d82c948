/*
 * Moves a casting entity in a straight line to a target point. SkillJumpHit derives its speed from
 * the distance and the time between two key events of its clip, while SkillRush takes its speed
 * from a slot and aims at the target anew each frame. Start reads the slots, the animation events
 * open and close the movement, and Update takes one step per frame in between. A step that would
 * reach or pass the target is replaced by the target itself.
 */
#include "entity/skill/skill_jump_hit.h"

#include "core/logger.h"
#include "engine/animation/animator.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

// Slot targets have a height of 0, so height is dropped before distances are measured or steps are
// made.
Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

// The target of a leap or dash: the slots' point, or the caster's own place when the scripts set none.
Vector3 TargetOf(float x, float z, bool set, const Vector3& own) { return set ? Vector3(x, 0, z) : own; }

}  // namespace

// --- the leap ---

void SkillJumpHit::Start() {
  Skill::Start();
  if (m_Ended) return;
  const Vector3 own = entity().GetPosition();
  m_TargetPos = TargetOf(Slot(SKILL_PARAM_TARGET_X), Slot(SKILL_PARAM_TARGET_Z),
                         SlotSet(SKILL_PARAM_TARGET_X) && SlotSet(SKILL_PARAM_TARGET_Z), own);
  m_IsArrived = m_StartJump = false;
  m_FlyTime = GetFlyTime();
  // With "hj" at 0.3 s and "stop_move" at 0.8 s the fly time is 0.5 s, so a target 4 units away
  // gives 8 units per second.
  m_MoveSpeed = m_FlyTime > 0 ? Flat(m_TargetPos - own) / m_FlyTime : Vector3(0);
}

float SkillJumpHit::GetFlyTime() const {
  const engine::Animator* animator = entity().cachedAnimator();
  if (!animator) {
    core::Logger::LogError("[SkillJumpCut](GetFlyTime) animator is null", true, false);
    return 0;
  }
  const auto clips = animator->animationClips();
  if (clips.empty()) {
    core::Logger::LogError("[SkillJumpCut](GetFlyTime) animationClips is null", true, false);
    return 0;
  }
  // An event the clip lacks leaves its time at 0; without "stop_move" the result is therefore zero
  // or negative, and Update lands at once.
  float jump = 0, stop = 0;
  for (const engine::AnimationClip* clip : clips) {
    if (!clip) {
      core::Logger::LogError("[SkillJumpCut](GetFlyTime) clip is null", true, false);
      continue;
    }
    if (clip->name != m_AnimName) continue;
    for (const engine::AnimationEvent& event : clip->events()) {
      if (event.function_name != ANIM_FUNC_NAME) continue;
      if (event.string_parameter == POINT_HJ) jump = event.time;
      if (event.string_parameter == POINT_STOP_MOVE) stop = event.time;
    }
  }
  return stop - jump;
}

void SkillJumpHit::Land() {
  entity().SetPosition(m_TargetPos, true);
  m_IsArrived = true;
}

void SkillJumpHit::HandleAnimEvent(const std::string& eventName) {
  Skill::HandleAnimEvent(eventName);
  if (m_Ended) return;
  if (eventName == POINT_HJ) {
    m_StartJump = true;
  } else if (eventName == POINT_STOP_MOVE) {
    entity().SetPosition(m_TargetPos, true);
    m_StartJump = false;
  }
}

void SkillJumpHit::Update() {
  if (!m_StartJump || m_IsArrived) return;
  const bool pulled = RunsState(StateDefine::STATE_PULL);
  // A clip without a positive fly time gives no speed: the first leap frame lands on the target.
  if (m_FlyTime <= 0) {
    Land();
    return;
  }
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  const Vector3 step = m_MoveSpeed * DeltaTime();
  if (glm::length(step) < glm::length(Flat(m_TargetPos - position)))
    owner.SetPosition(position + step, true);
  else
    Land();
  // A pull still gets this frame's step; after that the leap counts as arrived and Update takes no
  // more.
  if (pulled) m_IsArrived = true;
}

// --- the dash ---

void SkillRush::Start() {
  Skill::Start();
  if (m_Ended) return;
  m_TargetPos = TargetOf(Slot(0), Slot(1), SlotSet(0) && SlotSet(1), entity().GetPosition());
  m_MoveSpeed = Slot(2);
}

void SkillRush::HandleAnimEvent(const std::string& eventName) {
  Skill::HandleAnimEvent(eventName);
  if (m_Ended) return;
  if (eventName == POINT_HJ)
    m_RushStage = ERushStage::Move;
  else if (eventName == POINT_BS)
    m_RushStage = ERushStage::Stop;
}

void SkillRush::Update() {
  if (RunsState(StateDefine::STATE_PULL)) m_RushStage = ERushStage::Stop;
  if (m_RushStage != ERushStage::Move) return;
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  const Vector3 to_target = Flat(m_TargetPos - position);
  const Vector3 step = Normalize(to_target) * m_MoveSpeed * DeltaTime();
  // The dash snaps to the target within 0.1 units or one step: at speed 10 and a frame of 0.02 s
  // the step is 0.2, so 0.15 left ends it.
  if (SquaredMagnitude(to_target) <= 0.01f || glm::length(to_target) <= glm::length(step)) {
    owner.SetPosition(m_TargetPos, true);
    m_RushStage = ERushStage::Stop;
    return;
  }
  owner.SetPosition(position + step, true);
}

void SkillRush::UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) {
  (void)angle, (void)type;
  // Until the dash has stopped only the target changes, and Update turns toward it without a jump
  // in position.
  if (m_RushStage == ERushStage::Stop)
    entity().SetPosition(pos, true);
  else
    m_TargetPos = pos;
}

}  // namespace ormo::entity
