/*
 * Moves a frightened entity toward the latest requested point and picks its standing or running
 * animation. OnMoveToPoint stores the target, and Update walks to it step by step, after first
 * ending a skill that can be broken.
 */
#include "entity/state/movement/state_fear_new.h"

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "entity/facade/entity_behavior.h"
#include "entity/state/entity_state_machine.h"

namespace ormo::entity {

int StateFearNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  if (!ReadParam(params, 0, m_StandAnimName)) return RefuseParameter("StateFear", 0, "an animation name");
  if (!ReadParam(params, 1, m_RunAnimName)) return RefuseParameter("StateFear", 1, "an animation name");
  // The same handler object serves later entries, so a target left from the last fear must not
  // start a run.
  m_IsMoving = false;
  return StateRetCode::RT_OK;
}

bool StateFearNew::Unmoveable() const {
  for (int held :
       {StateDefine::STATE_HIT, StateDefine::STATE_DAZED, StateDefine::STATE_FREEZE, StateDefine::STATE_PULL})
    if (RunsState(held)) return true;
  return false;
}

void StateFearNew::PlayLogged(const std::string& name) {
  if (Play(name)) return;
  core::Logger::LogError(
      fmt::format("[StateFear](UpdateAnim)anim not found:[{}][{}]", name, entity().GetAvatarName()), true,
      false);
}

void StateFearNew::UpdateAnim() {
  // A skill or a holding state shows its own animation, which this one must not replace.
  if (RunsState(StateDefine::STATE_SKILLING) || Unmoveable()) return;
  const std::string& wanted = m_IsMoving ? m_RunAnimName : m_StandAnimName;
  if (CurrentAnim() != wanted) PlayLogged(wanted);
}

void StateFearNew::Update() {
  // Playing an animation or ending the skill can run callbacks that end or restart this state, so
  // the entry number is compared after each before going on.
  const uint32_t mine = entry();
  UpdateAnim();
  // An unbreakable skill keeps the entity in place, but the target is kept and the run goes on
  // once the skill is over.
  if (!StillRunning(mine) || !m_IsMoving || entity().IsSkillUnbreakable() || Unmoveable()) return;
  if (RunsState(StateDefine::STATE_SKILLING)) {
    machine().DelState(StateDefine::STATE_SKILLING, true);
    if (!StillRunning(mine)) return;
  }
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  Vector3 to_target = m_TargetPos - position;
  to_target.y = 0;
  owner.TurnTowardAngle(core::CommonTool::DirectionToAngle(to_target));
  const float step = owner.GetMoveSpeed() * DeltaTime();
  // At speed 5 and a frame of 0.02 s the step is 0.1, so from 0.08 away the entity is put on the
  // target instead of overshooting it. The other branch has a length above the step, so it does
  // not normalise a zero vector.
  if (glm::length(to_target) <= step) {
    owner.SetPosition(m_TargetPos, false);
    m_IsMoving = false;
  } else {
    owner.SetPosition(position + Normalize(to_target) * step, true);
  }
}

void StateFearNew::OnMoveToPoint(const Vector3& targetPos) {
  m_TargetPos = targetPos;
  // The height is sampled once per request and used on arrival; the steps before that keep the
  // entity's own height.
  m_TargetPos.y = core::CommonTool::GetGroundHeightSafe(targetPos, EntityBehavior::GROUND_SAMPLE);
  m_IsMoving = true;
}

}  // namespace ormo::entity
