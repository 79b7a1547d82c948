/*
 * Picks the standing animation on entry, then watches the fight flag and the guard time each frame
 * to switch between guard and idle. The way into guard is direct; the way out may pass through a
 * transition clip, whose end key runs the selection again.
 */
#include "entity/state/movement/state_stand_new.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

int Hash(const std::string& name) { return engine::Animator::StringToHash(name); }

}  // namespace

// With both clips present and no fight, the guard time decides: set to 12.0, it gives guard at
// 11.5 and idle at 12.5. With only one clip that one is used, and with neither the guard name is
// returned.
const std::string& StateStandNew::ChooseAnim() const {
  static const int idle_hash = Hash(IDLE_ANIM), guard_hash = Hash(GUARD_ANIM);
  const bool idle = AnimExists(idle_hash), guard = AnimExists(guard_hash);
  if (idle && !guard) return IDLE_ANIM;
  if (idle && guard && !entity().IsInFight())
    return entity().GetGuardAfterSkillTime() > Now() ? GUARD_ANIM : IDLE_ANIM;
  return GUARD_ANIM;
}

void StateStandNew::Select() {
  Play(ChooseAnim());
  entity().PlayLinksIdle();
}

int StateStandNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  Select();
  if (IsHero())
    if (engine::NavMeshAgent* agent = entity().navMeshAgent()) agent->SetEnabled(false);
  if (engine::CapsuleCollider* capsule = entity().cachedCapsuleCollider()) capsule->SetEnabled(true);
  Raise(&EntityCallbacks::onStateStandStartCallback, entity().Uid);
  return StateRetCode::RT_OK;
}

void StateStandNew::Update() {
  static const int idle_hash = Hash(IDLE_ANIM), guard_hash = Hash(GUARD_ANIM);
  const std::string& current = CurrentAnim();
  const bool fighting = entity().IsInFight();
  if (fighting && current == IDLE_ANIM && AnimExists(guard_hash)) {
    Select();
  } else if (!fighting && current == GUARD_ANIM && entity().GetGuardAfterSkillTime() < Now() &&
             AnimExists(idle_hash)) {
    GuardToIdle();
  }
}

void StateStandNew::GuardToIdle() {
  static const int stop_fight_hash = Hash(STOP_FIGHT_ANIM);
  if (AnimExists(stop_fight_hash)) {
    // While this clip is current neither branch of Update matches, so the end key leads on; if a
    // fight has begun meanwhile, Select goes back to guard.
    Play(STOP_FIGHT_ANIM, kCrossFade, 0, Bind(&StateStandNew::OnStopFightKey));
    Raise(&EntityCallbacks::onGuardToIdleCallback, entity().Uid);
  } else {
    Play(IDLE_ANIM);
  }
}

void StateStandNew::OnStopFightKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event != "end") return;
  Select();
  Unregister(STOP_FIGHT_ANIM, Bind(&StateStandNew::OnStopFightKey));
}

void StateStandNew::OnJoystickMove(float angle) { entity().StateMoveGroundHero(angle); }

void StateStandNew::OnMoveToPoint(const Vector3& targetPos) { entity().StateNavigation(targetPos); }

int StateStandNew::Destroy() {
  // Without this, an end key arriving after the exit could play a standing animation over the next
  // state.
  Unregister(STOP_FIGHT_ANIM, Bind(&StateStandNew::OnStopFightKey));
  Raise(&EntityCallbacks::onStateStandEndCallback, entity().Uid);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
