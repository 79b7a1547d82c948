/*
 * Carries one cast from its start to its end, driven by the key events of its clip. Start reports
 * the first event and plays the clip; OnKeyEvent then filters what the clip sends, records it and
 * reports it, and "end" removes the skilling state. The list of accepted events is the shared
 * record: it decides which event may come next, whether the cast can be broken and whether Destroy
 * still owes the scripts an "end".
 */
#include "entity/skill/skill.h"

#include <algorithm>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/time/time.h"
#include "entity/avatar/entity_animation.h"
#include "entity/facade/entity_behavior.h"
#include "entity/state/action/state_skilling_new.h"
#include "entity/state/entity_state_machine.h"

namespace ormo::entity {

Skill::Skill(EntityBehavior* entityBehavior, int skillId, std::string animName)
    : m_SkillID(skillId), m_AnimName(std::move(animName)), m_EntityBehavior(entityBehavior) {
  if (entityBehavior) m_State = entityBehavior->GetStateSkilling();
  m_EventHandledSet.reserve(8);
}

engine::NavMeshAgent* Skill::agent() const { return entity().navMeshAgent(); }
bool Skill::RunsState(int state) const { return entity().IsState(state); }
float Skill::Now() const { return static_cast<float>(engine::Time::time()); }
float Skill::DeltaTime() const { return engine::Time::deltaTime(); }

bool Skill::Report(const std::string& eventName) {
  Raise(&EntityCallbacks::onSkillKeyEventCallback, entity().Uid, m_SkillID, eventName);
  // The callback may have destroyed the skill or its owner, so a caller that gets false must not
  // touch entity() again.
  return !m_Ended && m_EntityBehavior;
}

void Skill::Accept(const std::string& eventName) {
  if (!IsEventHandled(eventName)) m_EventHandledSet.push_back(eventName);
}

bool Skill::IsEventHandled(const std::string& eventName) const {
  return std::find(m_EventHandledSet.begin(), m_EventHandledSet.end(), eventName) != m_EventHandledSet.end();
}

void Skill::EndSkilling() {
  if (EntityStateMachine* machine = entity().stateMachine())
    machine->DelState(StateDefine::STATE_SKILLING, true);
}

float Skill::Slot(int index) const {
  const EntityStateMachine* machine = entity().stateMachine();
  return machine ? ParamNumber(machine->GetParam(StateDefine::STATE_SKILLING, index)) : 0.0f;
}

// Tells a slot that holds 0 from an unset one, which Slot cannot do.
bool Skill::SlotSet(int index) const {
  const EntityStateMachine* machine = entity().stateMachine();
  return machine && std::holds_alternative<double>(machine->GetParam(StateDefine::STATE_SKILLING, index));
}

bool Skill::Play(const std::string& name, float fade, const KeyEventCallback& callback) {
  return entity().PlayAnimation(name, fade, EntityAnimation::BASE_LAYER, 0, callback);
}

void Skill::Start() {
  if (!Report(POINT_START)) return;
  Accept(POINT_START);
  PlayAnimation();
}

void Skill::PlayAnimation() {
  // A cast that follows another cast starts its clip without a cross-fade.
  const float fade =
      entity().IsLastState(StateDefine::STATE_SKILLING) ? 0 : EntityAnimation::TRANSITION_DURATION;
  // Without a clip no key event would ever arrive to finish the cast, so the state ends at once.
  if (!Play(m_AnimName, fade, KeyCallback())) EndSkilling();
}

void Skill::OnKeyEvent(EntityBehavior* owner, std::string eventName) {
  (void)owner;
  if (!m_Ended && IsEventValid(eventName)) HandleAnimEvent(eventName);
}

// Each main event after "hj" needs its predecessor: a "hit" that comes before "hj" is dropped and
// not recorded, so a later "hit" can still count. Other names, such as "stop_move", are refused
// only as repeats.
bool Skill::IsEventValid(const std::string& eventName) const {
  if (eventName == POINT_END && !IsEventHandled(POINT_BS)) return false;
  if (eventName == POINT_BS && !IsEventHandled(POINT_HIT)) return false;
  if (eventName == POINT_HIT && !IsEventHandled(POINT_HJ)) return false;
  return !IsEventHandled(eventName);
}

void Skill::HandleAnimEvent(const std::string& eventName) {
  // Recorded before the report, so that if the script ends the cast during "end", Destroy finds it
  // handled and does not report it twice.
  Accept(eventName);
  if (!Report(eventName)) return;
  if (eventName == POINT_END) EndSkilling();
}

bool Skill::IsSkillUnbreakable() const { return !(IsEventHandled(POINT_HJ) && IsEventHandled(POINT_BS)); }

// The hero is held until "bs"; other entities may leave the cast by moving at any time.
bool Skill::CanBreakByMoveGround() const { return !entity().IsHero() || IsEventHandled(POINT_BS); }

void Skill::OnJoystickMove(float angle) {
  if (CanBreakByMoveGround()) entity().StateMoveGroundHero(angle);
}

void Skill::OnMoveToPoint(const Vector3& targetPos) {
  if (CanBreakByMoveGround()) entity().StateNavigation(targetPos);
}

void Skill::UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) {
  (void)type;
  entity().SetPosition(pos, true);
  entity().SetAngle(angle);
}

void Skill::Destroy() {
  if (m_Ended) return;
  // Set before the callback below, so a script that ends the cast again from there returns at the
  // first test.
  m_Ended = true;
  if (!m_EntityBehavior) return;
  if (EntityAnimation* anim = entity().animation())
    anim->UnregisterAnimationEventCallback(m_AnimName, KeyCallback());
  // The scripts hear "end" exactly once per cast, finished or broken.
  if (!IsEventHandled(POINT_END)) {
    Accept(POINT_END);
    Raise(&EntityCallbacks::onSkillKeyEventCallback, entity().Uid, m_SkillID, POINT_END);
  }
}

}  // namespace ormo::entity
