/*
 * Runs as a state that Init prepares, Update advances by one step a frame and Destroy puts away.
 * Each frame first settles the run animation, then takes one of four steps: run or jump, for the
 * hero or for another entity. m_MoveType links the steps: it tells a jump's first frame from the
 * later ones and lets the begin callback fire once per run. Callbacks can end or restart the
 * state, so steps that go on after raising one compare the entry number taken beforehand. Arrival,
 * a lost agent and a failed plan all leave through EndState.
 */
#include "entity/navigation/state_navigation_new.h"

#include <cmath>

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {
namespace {

const std::string kRun = "run";
const std::string kGuardRun = "guard_run";
const std::string kStopFight = "off_battle_run";

// One path for every handler's queries: they run one at a time on the main thread.
Global<engine::NavMeshPath> shared_path;

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

// Height is left out, so a change in y alone does not count as a move.
bool DiffersOnGround(const Vector3& a, const Vector3& b) { return a.x != b.x || a.z != b.z; }

}  // namespace

const std::string& StateNavigationNew::GetRunAnim() const {
  static const int run_hash = engine::Animator::StringToHash(kRun);
  // The plain run needs its animation, no fight and a guard time that has run out. In all other
  // cases the guard run is named, without a check that it exists.
  const bool plain =
      AnimExists(run_hash) && !entity().IsInFight() && !(entity().GetGuardAfterSkillTime() > Now());
  return plain ? kRun : kGuardRun;
}

int StateNavigationNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  // Read before anything else of the navigation is touched, so a refused request starts no
  // animation and enables no agent.
  if (!ReadParam(params, 0, m_EndPos)) return RefuseParameter("StateNavigation", 0, "a position");
  m_EndPos.y = core::CommonTool::GetGroundHeightSafe(m_EndPos, EntityBehavior::GROUND_SAMPLE);
  m_MoveType = EMoveTypeStay;
  EntityBehavior& owner = entity();
  const std::string& run = GetRunAnim();
  // A missing animation is only logged; the entity still navigates.
  if (!Play(run))
    core::Logger::LogError(
        fmt::format("[StateNavigation](Start)anim not found:[{}] [{}]", run, owner.GetAvatarName()), true,
        false);
  owner.PlayLinksRun();
  if (owner.IsHero()) {
    // Without an agent the hero cannot navigate: the request is refused as for an invalid agent.
    engine::NavMeshAgent* agent = owner.navMeshAgent();
    // Enabled before the validity check, since Destroy leaves the hero's agent disabled.
    if (agent) agent->SetEnabled(true);
    if (!agent || !owner.CheckNavMeshAgentValid()) {
      EndState();
      return StateRetCode::RT_ER;
    }
    agent->SetStopped(false);
    agent->SetDestination(m_EndPos);
    // Zero stands for no steering target yet and makes the next UpdateHeading take the agent's
    // first one.
    m_SteeringTarget = m_LastSteeringTarget = Vector3(0);
    return StateRetCode::RT_OK;
  }
  m_IsJumping = false;
  if (!PlanPath()) {
    EndState();
    return StateRetCode::RT_ER;
  }
  return StateRetCode::RT_OK;
}

bool StateNavigationNew::PlanPath() {
  // The corners are copied into m_Path straight away, because the next query by another entity
  // overwrites the shared path.
  engine::NavMeshPath& path = *shared_path;
  if (!engine::Navigation::CalculatePath(entity().GetPosition(), m_EndPos, engine::kAllAreas, path))
    return false;
  m_MaxIndex = path.GetCorners(m_Path);
  // Corner 0 is the start of the path, so the run heads for corner 1. With fewer than two corners
  // the index is already at the end and PathStep ends the state.
  m_CurIndex = 1;
  ComputeTurnSpeed();
  return true;
}

void StateNavigationNew::ComputeTurnSpeed() {
  EntityBehavior& owner = entity();
  if (m_CurIndex >= m_MaxIndex) {
    m_TurnSpeed = owner.turnSpeed;
    return;
  }
  const Vector3 forward = Flat(owner.GetForward());
  const Vector3 to_corner = Flat(m_Path[m_CurIndex] - owner.GetPosition());
  // Sharper turns go faster, up to the full turnSpeed at 180 degrees. At 90 degrees the factor is
  // 0.5 to the power 1.5, about 0.354, so a turnSpeed of 400 gives about 141. It is worked out
  // when the path is planned, from the first leg.
  m_TurnSpeed = std::pow(Angle(forward, to_corner) / 180.0f, 1.5f) * owner.turnSpeed;
}

// --- the run animation ---

void StateNavigationNew::UpdateAnim() {
  // JumpEnd counts as jumping too, so the run animation is left alone until BeginRun has marked
  // the entity as running again.
  if (IsNavigationJumping()) return;
  const std::string& current = CurrentAnim();
  const std::string& wanted = GetRunAnim();
  if (current == wanted) return;
  if (current == kGuardRun && wanted == kRun)
    GuardRunToRun();
  else if (current == kRun && wanted == kGuardRun)
    Play(kGuardRun);
  else
    Play(wanted);
}

void StateNavigationNew::GuardRunToRun() {
  static const int stop_fight_hash = engine::Animator::StringToHash(kStopFight);
  // Without the content's transition the plain run follows at once, as standing does.
  if (!AnimExists(stop_fight_hash)) {
    Play(GetRunAnim());
    return;
  }
  Play(kStopFight, kCrossFade, 0, Bind(&StateNavigationNew::OnStopFightKey));
  Raise(&EntityCallbacks::onGuardToIdleCallback, entity().Uid);
}

void StateNavigationNew::OnStopFightKey(EntityBehavior* owner, std::string event) {
  (void)owner;
  if (event != "end") return;
  // Asked for anew, because a fight may have begun while the transition played.
  Play(GetRunAnim());
  Unregister(kStopFight, Bind(&StateNavigationNew::OnStopFightKey));
}

// --- the frame ---

void StateNavigationNew::Update() {
  // UpdateAnim may raise a callback that ends this state or enters it again; the number taken here
  // shows that, and the rest of the frame is then dropped.
  const uint32_t mine = entry();
  UpdateAnim();
  if (!StillRunning(mine)) return;
  EntityBehavior& owner = entity();
  if (owner.IsHero()) {
    const engine::NavMeshAgent* agent = owner.navMeshAgent();
    if (!agent) {
      EndState();
      return;
    }
    if (agent->isOnOffMeshLink())
      HeroJumpStep();
    else
      HeroMoveStep();
  } else if (m_IsJumping) {
    FollowerJumpStep();
  } else {
    PathStep();
  }
}

void StateNavigationNew::BeginRun(float angle) {
  if (m_MoveType == EMoveTypeRun) return;
  // A landing was told when the body touched down; running on from it tells nothing more.
  m_MoveType = EMoveTypeRun;
  // m_MoveType is already Run when the callback arrives. It is raised on each change into running,
  // which includes the first step after a landing.
  if (entity().IsPlayer()) Raise(&EntityCallbacks::onBeginNavigationCallback, entity().Uid, angle);
}

void StateNavigationNew::UpdateHeading() {
  EntityBehavior& owner = entity();
  const Vector3 steering = owner.navMeshAgent()->steeringTarget();
  // A new target is taken only if it is neither the current nor the previous one. When the agent
  // wavers between A and B, having gone from A to B, a return to A is ignored and the heading
  // stays on B; a third point C is taken and B becomes the previous one.
  if (m_SteeringTarget == Vector3(0) || (steering != m_SteeringTarget && steering != m_LastSteeringTarget)) {
    m_TargetAngle = core::CommonTool::DirectionToAngle(steering - owner.GetPosition());
    owner.SetTargetAngle(m_TargetAngle);
    m_LastSteeringTarget = m_SteeringTarget;
    m_SteeringTarget = steering;
  }
  owner.TurnTowardAngle(m_TargetAngle);
}

void StateNavigationNew::HeroMoveStep() {
  const uint32_t mine = entry();
  EntityBehavior& owner = entity();
  engine::NavMeshAgent* agent = owner.navMeshAgent();
  // While a new path is being worked out, the hero keeps following the old one if there is one,
  // and waits otherwise.
  if (agent->pathPending() && !agent->hasPath()) return;
  const Vector3 position = owner.GetPosition();
  const Vector3 next = agent->nextPosition();
  if (DiffersOnGround(position, next)) {
    UpdateHeading();
    BeginRun(m_TargetAngle);
    if (!StillRunning(mine)) return;
    owner.SetPosition(next, false);
  }
  const bool on_mesh = agent->isOnNavMesh();
  const Vector3 to_destination = Flat(agent->destination() - owner.GetPosition());
  // Arrival means the ground distance left is no more than one frame's travel: at speed 6 and 0.02
  // seconds that is 0.12 units. The hero is then put exactly on the destination. Off the mesh the
  // run ends where the hero stands.
  if (on_mesh && glm::length(to_destination) > agent->speed() * DeltaTime()) return;
  if (on_mesh) owner.SetPosition(agent->destination(), false);
  owner.SetAngle(m_TargetAngle);
  EndState();
}

Vector3 StateNavigationNew::JumpPosition() const {
  // A jump without a positive time lands once game time has moved on; until then it holds still.
  if (m_JumpTime <= 0) return Now() > m_JumpBeginTime ? m_JumpStopPos : m_JumpBeginPos;
  const float t = (Now() - m_JumpBeginTime) / m_JumpTime;
  if (t >= 1) return m_JumpStopPos;
  Vector3 at = m_JumpBeginPos + (m_JumpStopPos - m_JumpBeginPos) * t;
  // The arc is added to the straight line and is zero at both ends. Its peak, at t = 0.5, is a
  // quarter of m_JumpH: with m_JumpH 8, a jump from height 0 to 1 passes 0.5 + 2 = 2.5 halfway.
  at.y += m_JumpH * (t - t * t);
  return at;
}

// Carries the entity on along its jump, facing where it lands; answers whether it is still short of landing.
bool StateNavigationNew::JumpOnStillInAir() {
  EntityBehavior& owner = entity();
  owner.LookAtPosition(m_JumpStopPos.x, m_JumpStopPos.z);
  const Vector3 at = JumpPosition();
  owner.SetPosition(at, false);
  return glm::distance(at, m_JumpStopPos) >= kLandDistance;
}

void StateNavigationNew::HeroJumpStep() {
  EntityBehavior& owner = entity();
  engine::NavMeshAgent* agent = owner.navMeshAgent();
  if (m_MoveType != EMoveTypeJump) {
    m_MoveType = EMoveTypeJump;
    m_JumpBeginTime = Now();
    m_JumpBeginPos = owner.GetPosition();
    m_JumpStopPos = agent->currentOffMeshLinkData().end_pos;
    if (owner.IsPlayer())
      Raise(&EntityCallbacks::onBeginAutoJumpCallback, owner.Uid, m_JumpBeginPos, m_JumpStopPos);
    // The first frame only records the jump. Values given to SetJumpParams from the callback are
    // thus in place before the first JumpPosition.
    return;
  }
  if (JumpOnStillInAir()) return;
  m_MoveType = EMoveTypeJumpEnd;
  // Read before CompleteOffMeshLink, which moves the agent on from the present link. Both ends are
  // compared, so a link that would be entered from its far end counts as well.
  const engine::OffMeshLinkData next = agent->nextOffMeshLinkData();
  const bool has_next = next.valid && (glm::distance(next.start_pos, m_JumpStopPos) < kNextLinkDistance ||
                                       glm::distance(next.end_pos, m_JumpStopPos) < kNextLinkDistance);
  agent->CompleteOffMeshLink();
  if (owner.IsPlayer()) Raise(&EntityCallbacks::onStopAutoJumpCallback, owner.Uid, has_next);
}

void StateNavigationNew::PathStep() {
  const uint32_t mine = entry();
  if (m_CurIndex >= m_MaxIndex) {
    EndState();
    return;
  }
  EntityBehavior& owner = entity();
  const Vector3 corner = m_Path[m_CurIndex];
  const Vector3 position = owner.GetPosition();
  const Vector3 to_corner = corner - position;
  const float heading = core::CommonTool::DirectionToAngle(Flat(to_corner));
  owner.TurnTowardAngleByTurnSpeed(heading, m_TurnSpeed);
  m_TargetAngle = heading;
  owner.SetTargetAngle(heading);
  BeginRun(heading);
  if (!StillRunning(mine)) return;
  const float step = owner.GetMoveSpeed() * DeltaTime();
  // Arrival is judged on the ground, but the step follows the full direction, height included.
  // Being farther than a step also means Normalize does not get a zero vector. Otherwise the
  // entity is set on the corner, and the next corner waits for the next frame.
  if (glm::length(Flat(to_corner)) > step) {
    owner.SetPosition(position + Normalize(to_corner) * step, false);
    return;
  }
  owner.SetPosition(corner, false);
  if (++m_CurIndex < m_MaxIndex) return;
  owner.SetAngle(m_TargetAngle);
  EndState();
}

void StateNavigationNew::FollowerJumpStep() {
  EntityBehavior& owner = entity();
  if (m_MoveType != EMoveTypeJump) {
    m_MoveType = EMoveTypeJump;
    // The start and landing points were fixed by UpdateNavmeshJump3rd; the clock starts only here,
    // on the first frame that sees the jump.
    m_JumpBeginTime = Now();
    if (owner.IsPlayer())
      Raise(&EntityCallbacks::onBeginAutoJumpCallback, owner.Uid, m_JumpBeginPos, m_JumpStopPos);
    return;
  }
  if (JumpOnStillInAir()) return;
  m_MoveType = EMoveTypeJumpEnd;
  m_IsJumping = false;
  m_CurIndex = m_MaxIndex;  // the path is given up: the next frame ends the state
  if (owner.IsPlayer()) Raise(&EntityCallbacks::onStopAutoJumpCallback, owner.Uid, false);
}

void StateNavigationNew::UpdateNavmeshJump3rd(const Vector3& endPos) {
  // Only announces the jump. Update reads the flag for entities other than the hero, whose jumps
  // come from the agent's links.
  m_IsJumping = true;
  m_JumpBeginPos = entity().GetPosition();
  m_JumpStopPos = Vector3(
      endPos.x, core::CommonTool::GetGroundHeightSafe(endPos, EntityBehavior::GROUND_SAMPLE), endPos.z);
}

void StateNavigationNew::OnMoveToPoint(const Vector3& targetPos) {
  EntityBehavior& owner = entity();
  m_EndPos = targetPos;
  m_EndPos.y = core::CommonTool::GetGroundHeightSafe(targetPos, EntityBehavior::GROUND_SAMPLE);
  if (!owner.IsHero()) {
    // A new plan resets the corner index, so it also revives a path that a landing had given up.
    // m_MoveType is kept, and a running entity raises no second begin callback.
    if (!PlanPath()) EndState();
    return;
  }
  if (!owner.CheckNavMeshAgentValid()) {
    EndState();
    return;
  }
  owner.navMeshAgent()->SetDestination(m_EndPos);
  m_SteeringTarget = m_LastSteeringTarget = Vector3(0);
}

void StateNavigationNew::OnJoystickMove(float angle) {
  (void)angle;
  // The joystick breaks off a run only; before the first step and during a jump it has no effect.
  if (m_MoveType == EMoveTypeRun) EndState();
}

int StateNavigationNew::Destroy() {
  EntityBehavior& owner = entity();
  m_MoveType = EMoveTypeStay;
  m_MaxIndex = 0;
  if (owner.IsHero())
    if (engine::NavMeshAgent* agent = owner.navMeshAgent()) agent->SetEnabled(false);
  Unregister(kStopFight, Bind(&StateNavigationNew::OnStopFightKey));
  // Raised last, when the agent is disabled and the animation callback is unregistered.
  if (owner.IsPlayer()) Raise(&EntityCallbacks::onStopNavigationCallback, owner.Uid);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
