/*
 * Holds the handlers for FREEZE, which stops the animators on entry and releases them on exit, and
 * for DAZED, which keeps its animation playing from Update.
 */
#include "entity/state/movement/state_freeze_new.h"

#include "entity/avatar/entity_avatar.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StateFreezeNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  EntityBehavior& owner = entity();
  // Must come before the animator is frozen, or the riding pose would be the one held. The link
  // still counts as the last state here because the machine clears that set after Init.
  if (owner.IsLastState(StateDefine::STATE_LINK)) Play("idle", 0);
  owner.FreezeAnimator();
  if (EntityAvatar* avatar = owner.avatar()) avatar->FreezeAllSubPartAnimator();
  return StateRetCode::RT_OK;
}

int StateFreezeNew::Destroy() {
  EntityBehavior& owner = entity();
  owner.UnfreezeAnimator();
  if (EntityAvatar* avatar = owner.avatar()) avatar->UnFreezeAllSubPartAnimator();
  return StateRetCode::RT_OK;
}

int StateDazedNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  if (!ReadParam(params, 0, m_AnimName)) return RefuseParameter("StateDazed", 0, "an animation name");
  return StateRetCode::RT_OK;
}

// Init plays nothing, so the animation starts here, and it is started again whenever another one
// has taken its place.
void StateDazedNew::Update() {
  if (CurrentAnim() == m_AnimName || RunsState(StateDefine::STATE_HIT) || RunsState(StateDefine::STATE_PULL))
    return;
  Play(m_AnimName);
}

}  // namespace ormo::entity
