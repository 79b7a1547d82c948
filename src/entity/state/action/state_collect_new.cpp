/*
 * Runs a gathering as a chain of three clips, each started by the end of the step before it. The
 * "end" event of the lead-in starts the loop, the clock in Update ends the loop, and the "end"
 * event of the cast ends the state. Destroy reports to the scripts whether that last event was
 * reached, so every earlier exit counts as incomplete.
 */
#include "entity/state/action/state_collect_new.h"

#include "core/logger.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StateCollectNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  if (!ReadParam(params, 0, m_IdleTime)) return RefuseParameter("StateCollect", 0, "an idle time");
  std::string prefix;
  if (params.size() > 1 && ReadParam(params, 1, prefix) && !prefix.empty()) {
    m_Anim_Pre = prefix + "_pre", m_Anim_Idle = prefix + "_idle", m_Anim_Cast = prefix + "_cast";
  } else {
    m_Anim_Pre = COLLECT_PRE, m_Anim_Idle = COLLECT_IDLE, m_Anim_Cast = COLLECT_CAST;
  }
  // Cleared before playing, so that a gathering that fails to start reports nothing of the last one.
  m_StartIdle = m_CompleteEnded = false;
  if (!Play(m_Anim_Pre, kCrossFade, 0, Bind(&StateCollectNew::OnPreKey))) {
    core::Logger::LogError("[StateCollect](Start)Play Animation Failed:" + m_Anim_Pre, true, false);
    EndState();
    return StateRetCode::RT_ER;
  }
  return StateRetCode::RT_OK;
}

void StateCollectNew::OnPreKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event != "end") return;
  // The loop clip is played without a key handler, since time alone ends it; Destroy thus has only
  // the other two handlers to remove.
  if (!Play(m_Anim_Idle)) {
    core::Logger::LogError("[StateCollect](StartIdle)Play Animation Failed:" + m_Anim_Idle, true, false);
    EndState();
    return;
  }
  m_StartIdle = true;
  // Entered at game time 12 with an idle time of 3, the loop ends at the first Update at or after
  // 15.
  m_EndIdleTime = Now() + m_IdleTime;
  Raise(&EntityCallbacks::onCollectLoopCallback, entity().Uid);
}

void StateCollectNew::Update() {
  if (!m_StartIdle || Now() < m_EndIdleTime) return;
  // The callback may end or restart the gathering, so the entry is noted first and the cast
  // follows only if that same entry is still running.
  const uint32_t mine = entry();
  Raise(&EntityCallbacks::onCollectLoopEndCallback, entity().Uid);
  if (StillRunning(mine)) StateCollectEnd();
}

void StateCollectNew::StateCollectEnd() {
  // Cleared first, so that Update does not report the end of the loop again while the cast plays.
  m_StartIdle = false;
  if (!Play(m_Anim_Cast, kCrossFade, 0, Bind(&StateCollectNew::OnCastKey))) {
    core::Logger::LogError("[StateCollect](UpdateIdle)Play Animation Failed:" + m_Anim_Cast, true, false);
    EndState();
  }
}

void StateCollectNew::OnCastKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event != "end") return;
  // Must be set before the state ends, because Destroy passes it on.
  m_CompleteEnded = true;
  EndState();
}

void StateCollectNew::OnJoystickMove(float angle) { entity().StateMoveGroundHero(angle); }
void StateCollectNew::OnMoveToPoint(const Vector3& targetPos) { entity().StateNavigation(targetPos); }

int StateCollectNew::Destroy() {
  EntityBehavior& owner = entity();
  Unregister(m_Anim_Pre, Bind(&StateCollectNew::OnPreKey));
  Unregister(m_Anim_Cast, Bind(&StateCollectNew::OnCastKey));
  m_StartIdle = false;
  Raise(&EntityCallbacks::onCollectEndCallback, owner.Uid, m_CompleteEnded);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
