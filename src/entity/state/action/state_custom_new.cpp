/*
 * Plays one clip chosen by the scripts and passes its key events to their callback. OnKey forwards
 * every event but "end", which only ends the state; Destroy then reports "end" itself, so an
 * interrupted clip and a finished one look the same to the script.
 */
#include "entity/state/action/state_custom_new.h"

#include <utility>

#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StateCustomNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  // Emptied before the parameters are read, so that a refused request cannot leave the callback of
  // an earlier entry behind.
  m_Callback = {};
  if (!ReadParam(params, 0, m_CustomStateName)) return RefuseParameter("StateCustom", 0, "a state name");
  if (!ReadParam(params, 1, m_AnimName)) return RefuseParameter("StateCustom", 1, "an animation name");
  if (!ReadParam(params, 2, m_Callback)) return RefuseParameter("StateCustom", 2, "a function");
  if (!Play(m_AnimName, kCrossFade, 0, Bind(&StateCustomNew::OnKey))) {
    EndState();
    return StateRetCode::RT_ER;
  }
  return StateRetCode::RT_OK;
}

void StateCustomNew::OnKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event == "end") {
    EndState();
    return;
  }
  // The call goes through a copy, because the script may end the state from inside it and Destroy
  // empties the member.
  const CustomStateCallback callback = m_Callback;
  if (callback) callback(m_CustomStateName, std::move(event));
}

int StateCustomNew::Destroy() {
  Unregister(m_AnimName, Bind(&StateCustomNew::OnKey));
  // The callback goes with the state, so that nothing of the script's outlives it.
  const CustomStateCallback callback = std::exchange(m_Callback, {});
  if (callback) callback(m_CustomStateName, "end");
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
