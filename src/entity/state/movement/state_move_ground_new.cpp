/*
 * Moves an entity over the ground: a hero follows the joystick angle through the navigation agent,
 * while others walk to synchronised positions. The base class switches between the plain and the
 * guarded run, and the derived Update calls it before taking its own step. Both parts can run
 * callbacks that end the state, so the entry number is checked after them.
 */
#include "entity/state/movement/state_move_ground_new.h"

#include "core/logger.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

int Hash(const std::string& name) { return engine::Animator::StringToHash(name); }

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

// --- the run animation's upkeep ---

int StateMoveGroundBaseNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  return StateBase::Init(machine, index, params);
}

void StateMoveGroundBaseNew::Update() {
  // The guard time is a moment on the same clock as Now(). With a guard of 12, a plain run at 11.5
  // turns into the guarded one, and at 12.1 outside a fight the guarded run is wound down.
  const float guard = entity().GetGuardAfterSkillTime();
  const float now = Now();
  const bool fighting = entity().IsInFight();
  const uint32_t mine = entry();
  if (!fighting && guard > 0 && CurrentAnim() == GUARD_RUN_ANIM && guard < now) {
    GuardRunToRun();
    if (!StillRunning(mine)) return;
  }
  if ((fighting || guard > now) && CurrentAnim() == RUN_ANIM) Play(GUARD_RUN_ANIM);
}

void StateMoveGroundBaseNew::GuardRunToRun() {
  static const int stop_fight_hash = Hash(STOP_FIGHT_ANIM);
  if (CurrentAnim() != GUARD_RUN_ANIM) return;
  if (AnimExists(stop_fight_hash)) {
    // The run resumes from the key callback when this animation ends, so no run is played here.
    Play(STOP_FIGHT_ANIM, kCrossFade, 0, Bind(&StateMoveGroundBaseNew::OnStopFightKey));
    Raise(&EntityCallbacks::onGuardToIdleCallback, entity().Uid);
    return;
  }
  // Without the content's transition the plain run follows at once, as standing does.
  const std::string& run = GetRunAnim();
  if (CurrentAnim() != run) Play(run);
}

void StateMoveGroundBaseNew::OnStopFightKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event != "end") return;
  Play(GetRunAnim());
  Unregister(STOP_FIGHT_ANIM, Bind(&StateMoveGroundBaseNew::OnStopFightKey));
}

int StateMoveGroundBaseNew::Destroy() {
  // Without this, a late "end" key would play the run animation over the state that follows.
  Unregister(STOP_FIGHT_ANIM, Bind(&StateMoveGroundBaseNew::OnStopFightKey));
  return StateRetCode::RT_OK;
}

// --- ground movement ---

const std::string& StateMoveGroundNew::GetRunAnim() const {
  static const int run_hash = Hash(RUN_ANIM);
  // The guarded run also stands in when the avatar has no plain run animation.
  if (!AnimExists(run_hash) || entity().IsInFight()) return GUARD_RUN_ANIM;
  return entity().GetGuardAfterSkillTime() > Now() ? GUARD_RUN_ANIM : RUN_ANIM;
}

int StateMoveGroundNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateMoveGroundBaseNew::Init(machine, index, params);
  const uint32_t mine = entry();
  EntityBehavior& owner = entity();
  if (owner.IsHero()) {
    if (!ReadParam(params, 0, m_TargetAngle)) return RefuseParameter("StateMoveGround", 0, "an angle");
    Raise(&EntityCallbacks::onMoveGroundStartCallback, owner.Uid, m_TargetAngle);
    // The start callback may already have ended this state. Going on would enable the agent after
    // Destroy had switched it off.
    if (!StillRunning(mine)) return StateRetCode::RT_OK;
    if (engine::NavMeshAgent* agent = owner.navMeshAgent()) {
      agent->updatePosition = true;
      agent->SetEnabled(true);
    }
  } else {
    Vector3 target;
    float angle = 0;
    if (!ReadParam(params, 0, target)) return RefuseParameter("StateMoveGround", 0, "a position");
    if (!ReadParam(params, 1, angle)) return RefuseParameter("StateMoveGround", 1, "an angle");
    // UpdateSyncInfo measures the distance to the previous target, so the one left from an earlier
    // move is replaced by the entity's own position first.
    m_SyncInfo.targetPos = owner.GetPosition();
    UpdateSyncInfo(EStateMoveGroundSyncTypeMove, target, angle);
    m_SpeedRate = SPEED_RATE_SLOW;
  }
  m_StartMoveTime = Now();
  // Four times the speed per second reaches full speed after 0.25 s: at speed 6, 0.1 s gives 2.4.
  // The ramp is fixed here, while Speed() reads the limit anew, so a change of speed during the
  // run moves only the limit.
  m_Acceleration = owner.GetMoveSpeed() * 4;
  const std::string& run = GetRunAnim();
  if (!Play(run))
    core::Logger::LogError(
        fmt::format("[StateMoveGround](SelectAnim)anim not found:[{}] [{}]", run, owner.GetAvatarName()),
        true, false);
  owner.PlayLinksRun();
  return StateRetCode::RT_OK;
}

float StateMoveGroundNew::Speed() const {
  const float full = entity().GetMoveSpeed();
  const float elapsed = Now() - m_StartMoveTime;
  if (elapsed > SPEED_UP_TIME) return full;
  return std::min(full, elapsed * m_Acceleration);
}

void StateMoveGroundNew::Update() {
  const uint32_t mine = entry();
  StateMoveGroundBaseNew::Update();
  if (!StillRunning(mine)) return;
  if (IsHero())
    HeroStep();
  else
    SyncStep();
}

void StateMoveGroundNew::HeroStep() {
  EntityBehavior& owner = entity();
  owner.TurnTowardAngle(m_TargetAngle);
  // Moves along the angle that the entity has now, not the one it is turning to, so the path
  // follows the turn.
  owner.NavmeshAgentMove(owner.GetAngle(), Speed());
}

void StateMoveGroundNew::SyncStep() {
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  const Vector3 to_target = Flat(m_SyncInfo.targetPos - position);
  owner.TurnTowardAngle(m_SyncInfo.angle);
  const float step = Speed() * m_SpeedRate * DeltaTime();
  // Height is left out of the distance, so a slope cannot keep the entity from arriving. Within
  // one step it takes the exact target and angle, and the state ends.
  if (glm::length(to_target) > step) {
    owner.SetPosition(position + Normalize(to_target) * step, true);
    return;
  }
  owner.SetPosition(m_SyncInfo.targetPos, true);
  owner.SetAngle(m_SyncInfo.angle);
  EndState();
}

void StateMoveGroundNew::UpdateSyncInfo(EStateMoveGroundSyncType syncType, const Vector3& targetPos,
                                        float angle) {
  EntityBehavior& owner = entity();
  if (owner.IsHero()) return;
  float rate = SPEED_RATE_FAST;
  if (syncType != EStateMoveGroundSyncTYpeStop) {
    // Uses the old target, so it must run before m_SyncInfo is replaced. An entity still far from
    // that target goes at the normal rate, a nearer one at the slow rate, and a stop request uses
    // the fast one.
    const Vector3 behind = Flat(m_SyncInfo.targetPos - owner.GetPosition());
    rate = glm::length(behind) >= owner.GetMoveSpeed() * SERVER_NETWORK_FLUCTUATION ? SPEED_RATE_NORMAL
                                                                                    : SPEED_RATE_SLOW;
  }
  m_SpeedRate = rate;
  m_SyncInfo = {syncType, targetPos, angle};
}

void StateMoveGroundNew::OnJoystickMove(float angle) { m_TargetAngle = angle; }

void StateMoveGroundNew::OnJoystickRelease() {
  // The turn may be unfinished on release, so the entity is set to the last joystick angle before
  // the state ends.
  entity().SetAngle(m_TargetAngle);
  EndState();
}

int StateMoveGroundNew::Destroy() {
  EntityBehavior& owner = entity();
  if (owner.IsHero())
    if (engine::NavMeshAgent* agent = owner.navMeshAgent()) {
      agent->updatePosition = false;
      agent->SetEnabled(false);
    }
  // Read before the callbacks, so the stop report does not depend on the owner after them.
  const double uid = owner.Uid;
  StateMoveGroundBaseNew::Destroy();
  Raise(&EntityCallbacks::onMoveGroundStopCallback, uid);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
