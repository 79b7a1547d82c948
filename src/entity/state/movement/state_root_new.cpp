/*
 * Stops the navigation agent from Init to Destroy and turns the entity toward the last joystick
 * angle. OnJoystickMove only stores the angle; Update does the turning frame by frame, until the
 * stick is released or a harder hold applies.
 */
#include "entity/state/movement/state_root_new.h"

#include "entity/facade/entity_behavior.h"
#include "entity/state/entity_state_machine.h"

namespace ormo::entity {

int StateRootNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  entity().SetNavmeshAgentStopped(true);
  return StateRetCode::RT_OK;
}

int StateRootNew::Destroy() {
  entity().SetNavmeshAgentStopped(false);
  return StateRetCode::RT_OK;
}

bool StateRootNew::Unturnable() const {
  for (int held : {StateDefine::STATE_FEAR, StateDefine::STATE_HIT, StateDefine::STATE_DAZED,
                   StateDefine::STATE_FREEZE, StateDefine::STATE_PULL})
    if (RunsState(held)) return true;
  return entity().IsSkillUnbreakable();
}

void StateRootNew::Update() {
  bool busy = false;
  for (int state : {StateDefine::STATE_HIT, StateDefine::STATE_PULL, StateDefine::STATE_DAZED,
                    StateDefine::STATE_SKILLING, StateDefine::STATE_FEAR})
    busy = busy || RunsState(state);
  if (!busy && CurrentAnim() != ROOT_ANIM) Play(ROOT_ANIM);
  if (!m_isUsingJoystick) return;
  // A hold clears the flag, so turning resumes with the next accepted joystick move, not by itself
  // when the hold ends.
  if (Unturnable())
    m_isUsingJoystick = false;
  else
    entity().TurnTowardAngle(m_TargetAngle);
}

void StateRootNew::OnJoystickMove(float angle) {
  // Ending the skill can run callbacks that end or restart this state, so the entry number is
  // taken before DelState and tested after it.
  const uint32_t mine = entry();
  if (RunsState(StateDefine::STATE_SKILLING)) {
    if (entity().IsSkillUnbreakable()) return;
    machine().DelState(StateDefine::STATE_SKILLING, true);
    if (!StillRunning(mine)) return;
  }
  if (Unturnable()) return;
  m_isUsingJoystick = true;
  m_TargetAngle = angle;
}

}  // namespace ormo::entity
