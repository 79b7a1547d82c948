/*
 * Gives the handlers their common bookkeeping and their access to the entity's animation and the
 * state machine. Init records the machine and state number that EndState and RefuseParameter need
 * later, so a derived Init calls it before reading parameters.
 */
#include "entity/state/state_base.h"

#include <fmt/format.h>

#include "core/logger.h"
#include "engine/time/time.h"
#include "entity/avatar/entity_animation.h"
#include "entity/facade/entity_behavior.h"
#include "entity/state/entity_state_machine.h"

namespace ormo::entity {

int StateBase::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  (void)params;
  m_Machine = &machine;
  m_StateIndex = index;
  m_AniStartTime = static_cast<float>(engine::Time::unscaledTime());
  // The handler object is reused for each entry, so the count tells them apart: if a callback
  // restarts the state, entry 3 becomes 4 and StillRunning(3) is false although the machine
  // reports the state as running.
  ++m_Entry;
  return StateRetCode::RT_OK;
}

EntityBehavior& StateBase::entity() const { return *m_EntityBehavior; }
EntityStateMachine& StateBase::machine() const { return *m_Machine; }

void StateBase::SetEntityBehavior(EntityBehavior* owner) { m_EntityBehavior = owner; }
void StateBase::SetMachine(EntityStateMachine* machine) { m_Machine = machine; }

bool StateBase::IsHero() const { return entity().IsHero(); }
float StateBase::Now() { return static_cast<float>(engine::Time::time()); }
float StateBase::DeltaTime() { return engine::Time::deltaTime(); }

bool StateBase::AnimExists(int hash) const {
  const EntityAnimation* anim = entity().animation();
  return anim && anim->IsAnimExist(hash, EntityAnimation::BASE_LAYER);
}

bool StateBase::RunsState(int state) const { return entity().IsState(state); }

const std::string& StateBase::CurrentAnim() const {
  // Returned by reference when there is no animation, so the empty string has to outlive the call.
  static const std::string none;
  const EntityAnimation* anim = entity().animation();
  return anim ? anim->GetCurrentAnimName() : none;
}

// Tests the handle instead of going through machine(), so ending a state whose machine is gone
// does nothing rather than throw.
void StateBase::EndState() {
  if (EntityStateMachine* machine = m_Machine.get()) machine->DelState(m_StateIndex, true);
}

bool StateBase::StillRunning(uint32_t entry) const {
  const EntityStateMachine* machine = m_Machine.get();
  return entry == m_Entry && machine && machine->IsState(m_StateIndex) && m_EntityBehavior;
}

// The state has already been ended when this returns, so a caller passes the result straight back
// from its Init.
int StateBase::RefuseParameter(std::string_view handler, int index, std::string_view expected) {
  core::Logger::LogError(fmt::format("[{}](Init)parameter {} is missing or not {}", handler, index, expected),
                         true, false);
  EndState();
  return StateRetCode::RT_ER;
}

bool StateBase::Play(const std::string& name, float fade, float offset, KeyEventCallback callback) {
  return entity().PlayAnimation(name, fade, EntityAnimation::BASE_LAYER, offset, callback);
}

void StateBase::Unregister(const std::string& name, const KeyEventCallback& callback) {
  if (EntityAnimation* anim = entity().animation()) anim->UnregisterAnimationEventCallback(name, callback);
}

}  // namespace ormo::entity
