/*
 * Gathers an entity's companion components behind one facade and forwards calls to them.
 * InitAllComponent finds or adds the state machine, animation, avatar and material, which are then
 * held as handles because a companion can be destroyed independently. State requests pack their
 * arguments into a parameter list and go to the state machine, while placement works on the
 * transform cached by OnEnable and on the optional navigation agent. Update serves only the timed
 * animator pause and the links to riders, and goes idle when neither needs it. Calls that need a
 * missing companion either throw through Require or quietly do nothing, depending on the method.
 */
#include "entity/facade/entity_behavior.h"

#include "core/logger.h"
#include "core/world/common_tool.h"
#include "core/world/layer_mask.h"
#include "engine/animation/animator.h"
#include "engine/effects/bone_physics.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "entity/avatar/entity_animation.h"
#include "entity/avatar/entity_avatar.h"
#include "entity/facade/entity_visiable.h"
#include "entity/material/entity_material.h"
#include "entity/navigation/state_navigation_new.h"
#include "entity/skill/skill.h"
#include "entity/state/action/state_collect_new.h"
#include "entity/state/action/state_hit_new.h"
#include "entity/state/action/state_skilling_new.h"
#include "entity/state/entity_state_machine.h"
#include "entity/state/movement/state_link_new.h"
#include "entity/state/movement/state_move_ground_new.h"
#include "platform/audio/audio_manager.h"

namespace ormo::entity {
namespace {

constexpr float kAgentAcceleration = 100000;

float Now() { return static_cast<float>(engine::Time::time()); }

// Turns a missing or destroyed companion into an Error that names it. Methods that use the
// handle's get() instead treat the absence as normal and carry on without it.
template <class T>
T& Require(const engine::Handle<T>& companion, const char* what) {
  if (T* found = companion.get()) return *found;
  throw Error("the entity has no {}: call InitAllComponent first", what);
}

}  // namespace

EntityBehavior::EntityBehavior() = default;

// Looks before adding, so calling it again does not put a second component of the type on the
// object. Callers still test the result for null.
template <class T>
T* EntityBehavior::FindOrAdd() {
  if (T* found = sceneObject().GetComponent<T>()) return found;
  return sceneObject().AddComponent<T>();
}

// --- companions ---

EntityStateMachine* EntityBehavior::stateMachine() const { return m_EntityStateMachine.get(); }
EntityAnimation* EntityBehavior::animation() const { return m_EntityAnimation.get(); }
EntityAvatar* EntityBehavior::avatar() const { return m_EntityAvatar.get(); }
EntityMaterial* EntityBehavior::material() const { return m_EntityMaterial.get(); }
EntityStateMachine& EntityBehavior::RequireStateMachine() const {
  return Require(m_EntityStateMachine, "state machine");
}
EntityAnimation& EntityBehavior::RequireAnimation() const { return Require(m_EntityAnimation, "animation"); }
EntityAvatar& EntityBehavior::RequireAvatar() const { return Require(m_EntityAvatar, "avatar"); }

// May be called again: a companion whose handle is still live is skipped, and one that was
// destroyed is found or made anew.
void EntityBehavior::InitAllComponent() {
  const engine::Handle<EntityBehavior> alive(this);
  if (!m_EntityStateMachine) {
    EntityStateMachine* found = sceneObject().GetComponent<EntityStateMachine>();
    // A copied entity brings a machine that was never set up; it is set up on adoption.
    if (!found || !found->owner()) {
      if (!found) found = sceneObject().AddComponent<EntityStateMachine>();
      if (found) found->Init(this);
    }
    m_EntityStateMachine = found;
  }
  // Setting up the machine can run other code, so the handle is asked whether this entity still
  // exists before more companions are added.
  if (!alive) return;
  if (!m_EntityAnimation) {
    EntityAnimation* found = sceneObject().GetComponent<EntityAnimation>();
    if (!found) {
      found = sceneObject().AddComponent<EntityAnimation>();
      if (found) found->Init(this);
    } else {
      // Unlike the machine, avatar and material, an animation already on the object is initialised
      // again without asking whether it has an owner.
      found->Init(this);
    }
    m_EntityAnimation = found;
  }
  if (!m_EntityAvatar) {
    EntityAvatar* found = sceneObject().GetComponent<EntityAvatar>();
    if (!found || !found->owner()) {
      if (!found) found = sceneObject().AddComponent<EntityAvatar>();
      if (found) found->Init(this);
    }
    m_EntityAvatar = found;
  }
  InitEntityMaterialComp();
}

// Can be called alone for an entity that needs only material effects; InitAllComponent ends with
// it, and a live material companion makes it return at once.
void EntityBehavior::InitEntityMaterialComp() {
  if (m_EntityMaterial) return;
  EntityMaterial* found = sceneObject().GetComponent<EntityMaterial>();
  if (!found || !found->owner()) {
    if (!found) found = sceneObject().AddComponent<EntityMaterial>();
    if (found) found->Init(this);
  }
  m_EntityMaterial = found;
}

void EntityBehavior::InitVisiableComponent() {
  m_isVisiable = false;
  // A relay already on the object or its children is used first. Otherwise one is added beside the
  // first renderer found, and an entity without a renderer gets no new relay.
  EntityVisiable* relay = sceneObject().GetComponentInChildren<EntityVisiable>();
  if (!relay) {
    if (auto* renderer = sceneObject().GetComponentInChildren<engine::Renderer>())
      relay = renderer->sceneObject().AddComponent<EntityVisiable>();
  }
  if (relay) m_EntityVisiable = relay;
  if (EntityVisiable* chosen = m_EntityVisiable.get()) chosen->Init(this);
}

void EntityBehavior::AddAnimatorCallbackComponent() {
  if (EntityAnimatorCallback* relay = m_EntityAnimatorCallback.get()) {
    // A relay that outlived RemoveAllComponents forwards to the machine made since.
    relay->SetStateMachine(m_EntityStateMachine.get());
    return;
  }
  EntityAnimatorCallback* relay = FindOrAdd<EntityAnimatorCallback>();
  if (relay) relay->SetStateMachine(m_EntityStateMachine.get());
  m_EntityAnimatorCallback = relay;
}

void EntityBehavior::AddNavmeshAgentComponent() {
  if (m_NavMeshAgent) return;
  engine::NavMeshAgent* agent = FindOrAdd<engine::NavMeshAgent>();
  if (!agent) return;
  // Applies the speed last given to SetSpeed, so the speed may be set before or after the agent
  // exists.
  agent->SetSpeed(m_Speed);
  agent->SetAcceleration(kAgentAcceleration);
  agent->SetRadius(agent->radius());
  // The agent must not cross off-mesh links by itself or write to the transform: with both updates
  // off, it plans and tracks movement while other code moves and turns the entity.
  agent->SetAutoTraverseOffMeshLink(false);
  agent->updateRotation = false;
  agent->updatePosition = false;
  m_NavMeshAgent = agent;
}

void EntityBehavior::RemoveAllComponents() {
  // Destruction is immediate and the handle is emptied, so an InitAllComponent straight afterwards
  // neither finds the old component nor takes its handle for a live one.
  const auto drop = [](auto& handle) {
    if (auto* companion = handle.get()) engine::DestroyImmediate(companion);
    handle.reset();
  };
  drop(m_EntityStateMachine);
  drop(m_EntityAnimation);
  drop(m_NavMeshAgent);
  drop(m_EntityAvatar);
  drop(m_EntityMaterial);
  drop(m_EntityVisiable);
}

// Covers just the four companions that InitAllComponent provides; the navigation agent and the
// visibility relay may still be absent.
bool EntityBehavior::IsPlayerCompsAllInited() const {
  return m_EntityStateMachine && m_EntityAnimation && m_EntityAvatar && m_EntityMaterial;
}

int EntityBehavior::CollideLayers() const {
  return IsHero() ? Callbacks().colliderLaysKing : Callbacks().colliderLaysOther;
}

// --- enabling and the frame ---

void EntityBehavior::OnEnable() {
  // The placement methods use this handle without testing it, so the entity must have been enabled
  // once before it is moved, turned or asked for its position.
  m_Transform = &transform();
  // The collider is added if the object has none, so from here on GetHeight and GetRadius measure
  // a real capsule instead of giving their defaults.
  if (engine::CapsuleCollider* capsule = cachedCapsuleCollider()) {
    capsule->SetEnabled(true);
    capsule->SetTrigger(false);
  }
  EntityCallbacks& statics = Callbacks();
  // Both masks are shared by all entities and built once; -1 means not built. CollideLayers gives
  // the hero the first, which leaves out "King", and everyone else the second, which includes it.
  if (statics.colliderLaysKing == -1)
    statics.colliderLaysKing = core::LayerMask::GetMask({"Monster", "Player", "Boss"});
  if (statics.colliderLaysOther == -1)
    statics.colliderLaysOther = core::LayerMask::GetMask({"Monster", "Player", "Boss", "King"});
  m_EntityType = 0;
}

void EntityBehavior::Update() {
  const float now = Now();
  if (m_PauseAnimatorTime > 0 && now > m_PauseAnimatorTime) {
    // Without an animation companion there is nothing to freeze; the pause is done all the same.
    if (EntityAnimation* anim = m_EntityAnimation.get()) {
      // This branch is taken on each frame of the pause, so the test keeps the animator from being
      // frozen again and again.
      if (!anim->IsAnimatorFrozen()) anim->FreezeAnimator();
    } else {
      m_PauseAnimatorTime = m_PauseAnimatorResumeTime = 0;
    }
  }
  if (m_PauseAnimatorResumeTime > 0 && now > m_PauseAnimatorResumeTime) {
    // Both times are cleared before thawing, so the pause is over even when the freeze state keeps
    // the animator still.
    m_PauseAnimatorTime = m_PauseAnimatorResumeTime = 0;
    // A frozen entity stays frozen until its FREEZE ends; that state's exit thaws it.
    if (EntityAnimation* anim = m_EntityAnimation.get(); anim && !IsState(StateDefine::STATE_FREEZE))
      anim->UnfreezeAnimator();
  }
  CheckLinkTarget();
  // Nothing to step until a pause is asked for or a rider mounts, which wake it.
  if (m_PauseAnimatorTime == 0 && m_PauseAnimatorResumeTime == 0 && m_Links.empty()) SetIdle(true);
}

// --- state requests ---

// A state number outside the fourteen would spill into the message word's other bits (or wait in the ring
// under a number no state has): it is answered as the machine answers an unknown state, with nothing done.
int EntityBehavior::SetState(int stateIndex, const StateParams& params) {
  // The machine is fetched before the number is checked, so an entity without one throws even for
  // a state that does not exist.
  EntityStateMachine& machine = RequireStateMachine();
  if (!StateDefine::InRange(stateIndex)) return StateRetCode::RT_OK;
  return machine.PostMsg(StateUtil::MK_MSG(StateMsg::SYS_SET_STATE, stateIndex), params);
}

// Has the same checks as SetState but hands the message to DoSendMsg instead of PostMsg. StatePull
// is the one request below that goes this way.
int EntityBehavior::SendState(int stateIndex, const StateParams& params) {
  EntityStateMachine& machine = RequireStateMachine();
  if (!StateDefine::InRange(stateIndex)) return StateRetCode::RT_OK;
  return machine.DoSendMsg(StateUtil::MK_MSG(StateMsg::SYS_SET_STATE, stateIndex), params);
}

int EntityBehavior::DelState(int stateIndex) { return RequireStateMachine().DelState(stateIndex, true); }

int EntityBehavior::StateStand() { return SetState(StateDefine::STATE_STAND, {}); }

// Parameter lists are positional: deadType is parameter 0 and animOffset parameter 5. Changing the
// order here means changing it wherever this state's parameters are read by index.
int EntityBehavior::StateDead(int deadType, float angle, float speedXZ, float distance, float high,
                              float animOffset) {
  return SetState(StateDefine::STATE_DEAD, {IntParam(deadType), FloatParam(angle), FloatParam(speedXZ),
                                            FloatParam(distance), FloatParam(high), FloatParam(animOffset)});
}

int EntityBehavior::StateSkilling(int skillId, int skillModule, const std::string& animName) {
  return SetState(StateDefine::STATE_SKILLING, {IntParam(skillId), IntParam(skillModule), animName});
}

// Adds a fourth parameter to the list that StateSkilling sends: the given point, with its height
// left at 0.
int EntityBehavior::StateSkilling3rd(int skillId, int skillModule, const std::string& animName, float x,
                                     float z) {
  return SetState(StateDefine::STATE_SKILLING,
                  {IntParam(skillId), IntParam(skillModule), animName, Vector3(x, 0, z)});
}

// Fills the same four places as StateHitBack, with the entity's own position as the end point and
// a speed of 0, so the hit moves it nowhere.
int EntityBehavior::StateHit(float angle) {
  return SetState(StateDefine::STATE_HIT,
                  {IntParam(StateHitNew::HTYPE_HIT), GetPosition(), FloatParam(0), FloatParam(angle)});
}

int EntityBehavior::StateHitBack(float endX, float endZ, float speed, float angle) {
  // The end point is passed through FixEndPos first, so the height given as 0 here is replaced by
  // the ground height.
  return SetState(StateDefine::STATE_HIT,
                  {IntParam(StateHitNew::HTYPE_HIT_BACK), FixEndPos(Vector3(endX, 0, endZ)),
                   FloatParam(speed), FloatParam(angle)});
}

// The first parameter shows which form was sent: an angle here, a target position in
// StateMoveGround3rd.
int EntityBehavior::StateMoveGroundHero(float angle) {
  return SetState(StateDefine::STATE_MOVE_GROUND, {FloatParam(angle)});
}

int EntityBehavior::StateMoveGround3rd(const Vector3& targetPos, float angle) {
  return SetState(StateDefine::STATE_MOVE_GROUND, {targetPos, FloatParam(angle)});
}

int EntityBehavior::StateNavigation(const Vector3& targetPos) {
  return SetState(StateDefine::STATE_NAVIGATION, {targetPos});
}

int EntityBehavior::StateDazed(const std::string& animName) {
  // A navigation jump must not be cut short in mid-air, so the request is refused with RT_ER. The
  // freeze, fear, pull and root requests keep the same rule.
  if (IsNavigationJumping()) return StateRetCode::RT_ER;
  return SetState(StateDefine::STATE_DAZED, {animName});
}

int EntityBehavior::StateLink(const std::string& idleAnimName, const std::string& runAnimName) {
  return SetState(StateDefine::STATE_LINK, {idleAnimName, runAnimName});
}

int EntityBehavior::StateFreeze() {
  if (IsNavigationJumping()) return StateRetCode::RT_ER;
  return SetState(StateDefine::STATE_FREEZE, {});
}

int EntityBehavior::StateFear(const std::string& standAnim, const std::string& runAnim) {
  if (IsNavigationJumping()) return StateRetCode::RT_ER;
  return SetState(StateDefine::STATE_FEAR, {standAnim, runAnim});
}

int EntityBehavior::StatePull(float x, float z, float speed, float angle) {
  if (IsNavigationJumping()) return StateRetCode::RT_ER;
  return SendState(StateDefine::STATE_PULL,
                   {FixEndPos(Vector3(x, 0, z)), FloatParam(speed), FloatParam(angle)});
}

int EntityBehavior::StateRoot() {
  if (IsNavigationJumping()) return StateRetCode::RT_ER;
  return SetState(StateDefine::STATE_ROOT, {});
}

int EntityBehavior::StateCollect(float idleTime, const std::string& animName) {
  // Without a clip name the parameter is left out altogether, not sent as an empty string.
  if (animName.empty()) return SetState(StateDefine::STATE_COLLECT, {FloatParam(idleTime)});
  return SetState(StateDefine::STATE_COLLECT, {FloatParam(idleTime), animName});
}

int EntityBehavior::StateCustom(const std::string& stateName, const std::string& animName,
                                const CustomStateCallback& cb) {
  return SetState(StateDefine::STATE_CUSTOM, {stateName, animName, cb});
}

// --- state queries ---

bool EntityBehavior::IsState(int i) const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  return machine && machine->IsState(i);
}

bool EntityBehavior::IsLastState(int i) const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  return machine && machine->IsLastState(i);
}

bool EntityBehavior::IsNextState(int i) const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  return machine && machine->IsNextState(i);
}

// Answers false when there is no machine, so CanUseSkill can ask it first and never reach the
// skill check, which would throw.
bool EntityBehavior::CanBeState(int i) const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  return machine && machine->CanBeState(i) == StateRetCode::RT_OK;
}

void EntityBehavior::ResetAllStates() {
  // Held as a handle because leaving a state may run code that destroys the machine; it is tested
  // again after each removal.
  const engine::Handle<EntityStateMachine> machine = m_EntityStateMachine;
  if (!machine) return;
  for (int i = 0; i < StateDefine::STATE_MAX; ++i) {
    machine->DelState(i, false);
    if (!machine) return;
  }
  // The queue is emptied after the states are left, which also drops requests posted while leaving
  // them. The stand request has to come last or it would be dropped too.
  machine->ClearMsgQueue();
  StateStand();
}

// The raw pointer does not keep the skill alive. Code that may end the skill while still using it
// should hold the result of GetActiveSkillShared.
Skill* EntityBehavior::GetActiveSkill() const { return GetActiveSkillShared().get(); }

std::shared_ptr<Skill> EntityBehavior::GetActiveSkillShared() const {
  EntityStateMachine& machine = RequireStateMachine();
  // The handler is asked only while the skilling state is active, so a skill left over in an
  // inactive handler is not reported as running.
  if (!machine.IsState(StateDefine::STATE_SKILLING)) return nullptr;
  const auto skilling = machine.Handler<StateSkillingNew>(StateDefine::STATE_SKILLING);
  return skilling ? skilling->m_Skill : nullptr;
}

bool EntityBehavior::IsSkillUnbreakable() const {
  const Skill* skill = GetActiveSkill();
  return skill && skill->IsSkillUnbreakable();
}

bool EntityBehavior::CanUseSkill() const {
  return CanBeState(StateDefine::STATE_SKILLING) && !IsSkillUnbreakable() && !IsNavigationJumping();
}

// True when neither an unbreakable skill nor a navigation jump is in progress. Unlike CanUseSkill,
// it does not ask whether the skilling state may be entered, and it throws without a state
// machine.
bool EntityBehavior::IsInSkillUnbreak() const { return !IsSkillUnbreakable() && !IsNavigationJumping(); }

void EntityBehavior::SetSkillParamFloat(int index, float value) {
  // An index outside 0 to MAX_PARAM - 1 is ignored, and this is checked before the machine is
  // required.
  if (index < 0 || index >= StateLimit::MAX_PARAM) return;
  RequireStateMachine().SetParam(StateDefine::STATE_SKILLING, index, FloatParam(value));
}

StateParam EntityBehavior::GetStateMachineParam(int state, int index) const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  if (!machine) {
    core::Logger::LogError("[EntityBehavior]GetStateMachineParam m_EntityStateMachine is null !!!!!!", true,
                           false);
    // The caller gets an integer 0, which looks the same as a real parameter of that value; only
    // the log tells them apart.
    return IntParam(0);
  }
  return machine->GetParam(state, index);
}

void EntityBehavior::SynSkillPos(const Vector3& pos, float angle, int type) {
  // A running skill receives the position as sync data and decides how to use it. With no skill,
  // the entity is put on the ground at the point and turned at once.
  if (const std::shared_ptr<Skill> skill = GetActiveSkillShared()) {
    skill->UpdateSyncInfo(pos, angle, static_cast<int8_t>(type));
    return;
  }
  SetPosition(pos, true);
  SetAngle(angle);
}

void EntityBehavior::UpdateMoveGroundSyncInfo(int syncType, const Vector3& targetPos, float angle) {
  EntityStateMachine& machine = RequireStateMachine();
  // Follows the pattern of SynSkillPos: the move state takes the update while it is active, and
  // otherwise the entity is placed directly.
  if (machine.IsState(StateDefine::STATE_MOVE_GROUND)) {
    if (const auto move = machine.Handler<StateMoveGroundNew>(StateDefine::STATE_MOVE_GROUND)) {
      move->UpdateSyncInfo(static_cast<StateMoveGroundNew::EStateMoveGroundSyncType>(syncType), targetPos,
                           angle);
      return;
    }
  }
  SetPosition(targetPos, true);
  SetAngle(angle);
}

void EntityBehavior::StateCollectEnd() {
  if (const auto collect = RequireStateMachine().Handler<StateCollectNew>(StateDefine::STATE_COLLECT))
    collect->StateCollectEnd();
}

std::shared_ptr<StateLinkNew> EntityBehavior::GetStateLink() const {
  return RequireStateMachine().Handler<StateLinkNew>(StateDefine::STATE_LINK);
}

std::shared_ptr<StateSkillingNew> EntityBehavior::GetStateSkilling() const {
  return RequireStateMachine().Handler<StateSkillingNew>(StateDefine::STATE_SKILLING);
}

// --- input and navigation ---

void EntityBehavior::OnJoystickMove(float angle) { RequireStateMachine().OnJoystickMove(angle); }
void EntityBehavior::OnJoystickRelease() { RequireStateMachine().OnJoystickRelease(); }

void EntityBehavior::OnMoveToPoint(float x, float y, float z) {
  EntityStateMachine& machine = RequireStateMachine();
  // A height of exactly 0 means that none was given, and the ground is sampled at x and z. A
  // target really at height 0 is therefore sampled as well.
  if (y == 0) y = core::CommonTool::GetGroundHeightSafe(Vector3(x, 0, z), GROUND_SAMPLE);
  machine.OnMoveToPoint(Vector3(x, y, z));
}

void EntityBehavior::SetNavigationJumpParams(float jumpHigh, float jumpTime) {
  EntityStateMachine& machine = RequireStateMachine();
  // Jump parameters count only for a navigation in progress; they are not kept for a later one.
  if (!machine.IsState(StateDefine::STATE_NAVIGATION)) return;
  if (const auto navigation = machine.Handler<StateNavigationNew>(StateDefine::STATE_NAVIGATION))
    navigation->SetJumpParams(jumpHigh, jumpTime);
}

bool EntityBehavior::IsNavigationJumping() const {
  const EntityStateMachine* machine = m_EntityStateMachine.get();
  // An entity without a state machine counts as not jumping, so this query is usable before the
  // companions are made.
  if (!machine || !machine->IsState(StateDefine::STATE_NAVIGATION)) return false;
  const auto navigation = machine->Handler<StateNavigationNew>(StateDefine::STATE_NAVIGATION);
  return navigation && navigation->IsNavigationJumping();
}

void EntityBehavior::UpdateNavmeshJump3rd(const Vector3& endPos) {
  // The hero is left out: this method applies jumps to the other entities.
  if (IsHero()) return;
  const engine::Handle<EntityStateMachine> machine(&RequireStateMachine());
  if (!machine->IsState(StateDefine::STATE_NAVIGATION)) StateNavigation(endPos);
  // Tested again because the navigation request may have been refused, may still be waiting, or
  // may have led to the machine's destruction. The jump is handed on only if the state is really
  // active.
  if (!machine || !machine->IsState(StateDefine::STATE_NAVIGATION)) return;
  if (const auto navigation = machine->Handler<StateNavigationNew>(StateDefine::STATE_NAVIGATION))
    navigation->UpdateNavmeshJump3rd(endPos);
}

// --- placement ---

void EntityBehavior::SetPosition(const Vector3& pos, bool fixY) {
  Vector3 placed = pos;
  // With fixY the given height serves only as input to the ground search, and the entity ends up
  // at the height found.
  if (fixY) placed.y = core::CommonTool::GetGroundHeightSafe(pos, GROUND_SAMPLE);
  m_Transform->SetPosition(placed);
}

void EntityBehavior::DisableNavmeshAgentAndSetPosition(const Vector3& pos, bool fixY) {
  engine::NavMeshAgent* agent = m_NavMeshAgent.get();
  const bool was_enabled = agent && agent->enabled();
  // An enabled agent keeps its own position on the navigation mesh, so it is switched off for the
  // jump and takes up the new place when enabled again. An agent that was already off stays off.
  if (was_enabled) agent->SetEnabled(false);
  SetPosition(pos, fixY);
  if (was_enabled && m_NavMeshAgent) m_NavMeshAgent->SetEnabled(true);
}

// Sets the heading in degrees and clears any tilt about x and z.
void EntityBehavior::SetAngle(float angle) { m_Transform->SetEulerAngles(Vector3(0, angle, 0)); }
float EntityBehavior::GetAngle() const { return m_Transform->eulerAngles().y; }
Vector3 EntityBehavior::GetPosition() const { return m_Transform->position(); }

void EntityBehavior::GetPositionXYZ(float& x, float& y, float& z) const {
  const Vector3 p = GetPosition();
  x = p.x, y = p.y, z = p.z;
}

engine::Transform* EntityBehavior::GetTransform() const { return m_Transform.get(); }
engine::NavMeshAgent* EntityBehavior::navMeshAgent() const { return m_NavMeshAgent.get(); }

Vector3 EntityBehavior::GetForward() const { return m_Transform->forward(); }

void EntityBehavior::LookAt(engine::Transform* target) {
  if (target) LookAtPosition(target->position().x, target->position().z);
}

void EntityBehavior::LookAtPosition(float x, float z) {
  const Vector3 own = GetPosition();
  // The entity's own height is used for the target, so it turns about the vertical axis and does
  // not tilt toward something higher or lower.
  core::CommonTool::LookAt(m_Transform.get(), Vector3(x, own.y, z));
}

void EntityBehavior::TurnTowardAngleByTurnSpeed(float targetAngle, float speed) {
  const float current = GetAngle();
  // The difference is signed and takes the short way round. From 350 to 10 it is 20; at speed 90
  // and a frame of 0.1 seconds the step is 9, so the heading becomes 359.
  const float delta = DeltaAngle(current, targetAngle);
  if (delta == 0) return;
  const float step = speed * engine::Time::deltaTime();
  // Clamping stops the turn exactly at the target instead of swinging past it. The speed must not
  // be negative, since std::clamp needs its lower bound to be no greater than its upper one.
  SetAngle(current + std::clamp(delta, -step, step));
}

// Puts the wanted end on the ground, then casts along the navigation mesh from the current
// position, so the result depends on where the entity stands when it is called.
Vector3 EntityBehavior::FixEndPos(const Vector3& endPos) const {
  Vector3 grounded = endPos;
  grounded.y = core::CommonTool::GetGroundHeightSafe(endPos, GROUND_SAMPLE);
  return core::CommonTool::NavmeshRaycast(GetPosition(), grounded, engine::kAllAreas);
}

void EntityBehavior::NavmeshAgentMove(float angle, float speed) {
  // Nothing moves at zero or negative speed, or while the agent is missing, disabled or off the
  // mesh.
  if (speed <= 0 || !CheckNavMeshAgentValid()) return;
  m_NavMeshAgent->Move(core::CommonTool::CalculateMotionOnGround(GetPosition(), angle, speed, 1));
}

// Stopping, resuming and moving an agent need it to be enabled and on a navigation mesh, so the
// agent calls here go through this test first.
bool EntityBehavior::CheckNavMeshAgentValid() const {
  const engine::NavMeshAgent* agent = m_NavMeshAgent.get();
  return agent && agent->enabled() && agent->isOnNavMesh();
}

bool EntityBehavior::IsNavmeshAgentStopped() const {
  // An agent that cannot move counts as stopped.
  return CheckNavMeshAgentValid() ? m_NavMeshAgent->isStopped() : true;
}

void EntityBehavior::SetNavmeshAgentStopped(bool stopped) {
  if (CheckNavMeshAgentValid()) m_NavMeshAgent->SetStopped(stopped);
}

float EntityBehavior::GetHeight() {
  const engine::CapsuleCollider* capsule = m_CapsuleCollider.get();
  // Reads the cached collider without adding one, so an entity that was never enabled gets the
  // default of 2.
  if (!capsule) return 2;
  // The collider's size is local, so it is scaled: a height of 1.8 with a y scale of 2 gives 3.6.
  return std::max(capsule->height(), capsule->radius()) * transform().localScale().y;
}

float EntityBehavior::GetRadius() {
  const engine::CapsuleCollider* capsule = m_CapsuleCollider.get();
  if (!capsule) return 0.5f;
  // Uses the x scale alone, and a negative collider radius counts as 0.
  return std::max(capsule->radius(), 0.0f) * transform().localScale().x;
}

void EntityBehavior::SetCapsuleColliderRadiu(float radius) {
  if (engine::CapsuleCollider* capsule = cachedCapsuleCollider()) capsule->SetRadius(radius);
}

void EntityBehavior::SetSpeed(float speed) {
  // Remembered even without an agent; AddNavmeshAgentComponent applies it to the one it sets up.
  m_Speed = speed;
  if (engine::NavMeshAgent* agent = m_NavMeshAgent.get()) agent->SetSpeed(speed);
}

void EntityBehavior::SetActive(bool active) { sceneObject().SetActive(active); }

// Changes the time scale of the whole game, not of this entity alone.
void EntityBehavior::SetTimeScale(float timeScale) { engine::Time::SetTimeScale(timeScale); }

engine::Animator* EntityBehavior::cachedAnimator() {
  // The search happens once, even if it finds nothing, so an animator added afterwards is not
  // noticed.
  if (!m_AnimatorSearched) {
    m_Animator = sceneObject().GetComponent<engine::Animator>();
    m_AnimatorSearched = true;
  }
  return m_Animator.get();
}

engine::CapsuleCollider* EntityBehavior::cachedCapsuleCollider() {
  // In contrast to the animator, a collider that was destroyed is looked up or added again on the
  // next call.
  if (!m_CapsuleCollider) m_CapsuleCollider = FindOrAdd<engine::CapsuleCollider>();
  return m_CapsuleCollider.get();
}

std::vector<engine::BonePhysics*> EntityBehavior::cachedBonePhysics() {
  if (!m_BonePhysicsFound) {
    for (engine::BonePhysics* bone : sceneObject().GetComponentsInChildren<engine::BonePhysics>(true))
      m_BonePhysics.emplace_back(bone);
    m_BonePhysicsFound = true;
  }
  // A new list is built on each call from the bones that still exist. Its raw pointers are meant
  // for immediate use, not for keeping.
  std::vector<engine::BonePhysics*> out;
  for (const auto& bone : m_BonePhysics)
    if (bone) out.push_back(bone.get());
  return out;
}

void EntityBehavior::SetBonePhysicsEnabled(bool enabled) {
  for (engine::BonePhysics* bone : cachedBonePhysics()) bone->SetEnabled(enabled);
}

std::string EntityBehavior::GetAvatarName() {
  const engine::Animator* animator = cachedAnimator();
  return animator ? animator->avatarName : std::string();
}

// --- animation and avatar ---

bool EntityBehavior::PlayAnimation(const std::string& animName, float normalizedTransitionDuration, int layer,
                                   float normalizedTimeOffset, const KeyEventCallback& eventCallback) {
  // A missing animation companion is logged and answered with false here, whereas the animation
  // queries that follow throw.
  EntityAnimation* anim = m_EntityAnimation.get();
  if (!anim) {
    core::Logger::LogError(
        fmt::format("[EntityBehavior](PlayAnimation)component entityanimation not find:[{}]",
                    GetAvatarName()),
        true, false);
    return false;
  }
  return anim->PlayAnimation(animName, normalizedTransitionDuration, layer, normalizedTimeOffset,
                             eventCallback);
}

const std::string& EntityBehavior::GetCurrentAnimName() const {
  return RequireAnimation().GetCurrentAnimName();
}

void EntityBehavior::UnregisterAnimationEventCallback(const std::string& animName,
                                                      const KeyEventCallback& eventCallback) {
  RequireAnimation().UnregisterAnimationEventCallback(animName, eventCallback);
}

bool EntityBehavior::IsAnimExist(int hashId, int layer) const {
  return RequireAnimation().IsAnimExist(hashId, layer);
}

bool EntityBehavior::IsCurrentAnimation(const std::string& animName) const {
  return RequireAnimation().IsCurrentAnimation(animName);
}

void EntityBehavior::FreezeAnimator() {
  if (EntityAnimation* anim = m_EntityAnimation.get()) anim->FreezeAnimator();
}

void EntityBehavior::UnfreezeAnimator() {
  if (EntityAnimation* anim = m_EntityAnimation.get()) anim->UnfreezeAnimator();
}

void EntityBehavior::PauseAnimator(float pauseDelay, float pauseTime) {
  const float now = Now();
  // Called at time 10 with a delay of 0.2 and a length of 0.3, the animator freezes after 10.2 and
  // thaws after 10.5. A new call replaces a pause that is waiting or running.
  m_PauseAnimatorTime = now + pauseDelay;
  m_PauseAnimatorResumeTime = now + pauseDelay + pauseTime;
  // Update puts the component to idle when it has no work, so it must be woken or the deadlines
  // would never be looked at.
  SetIdle(false);
}

void EntityBehavior::ResumeAnimator() {
  // Fetched first, so if it throws, the pending pause times are left as they were. Unlike the
  // timed resume in Update, this thaws the animator even in the freeze state.
  EntityAnimation& anim = RequireAnimation();
  m_PauseAnimatorTime = m_PauseAnimatorResumeTime = 0;
  anim.UnfreezeAnimator();
}

void EntityBehavior::SetAnimationCullingMode(int mode) {
  // The mode is clamped to 0 to 2 before the cast, so a number from outside that range still gives
  // one of the three modes.
  if (engine::Animator* animator = cachedAnimator())
    animator->cullingMode = static_cast<engine::AnimatorCullingMode>(std::clamp(mode, 0, 2));
}

void EntityBehavior::SetAnimatorSpeed(float speed) {
  if (engine::Animator* animator = cachedAnimator()) animator->SetSpeed(speed);
}

void EntityBehavior::AddAnimationTransInfo(const std::string& fromAnim, const std::string& toAnim,
                                           float duration, float offset, bool isPercentage) {
  // Goes to a static function of EntityAnimation, so the transition is not tied to the entity it
  // was called on.
  EntityAnimation::AddAnimationTransInfo(fromAnim, toAnim, duration, offset, isPercentage);
}

bool EntityBehavior::ChangeBody(engine::SceneObject* newBody) { return RequireAvatar().ChangeBody(newBody); }
bool EntityBehavior::ChangeHair(engine::SceneObject* newHair) { return RequireAvatar().ChangeHair(newHair); }
void EntityBehavior::FreezeAllSubPartAnimator() { RequireAvatar().FreezeAllSubPartAnimator(); }
void EntityBehavior::UnFreezeAllSubPartAnimator() { RequireAvatar().UnFreezeAllSubPartAnimator(); }

bool EntityBehavior::MountSubPart(const std::string& subPartName, const std::string& mountPoint,
                                  engine::SceneObject* subPart, bool cacheBornMaterial) {
  return RequireAvatar().MountSubPart(subPartName, mountPoint, subPart, cacheBornMaterial);
}

engine::SceneObject* EntityBehavior::UnmountSubPart(const std::string& subPartName, bool cacheBornMaterial) {
  return RequireAvatar().UnmountSubPart(subPartName, cacheBornMaterial);
}

engine::SceneObject* EntityBehavior::UnmountSubPartByScript(const engine::MessageValue& subPartName,
                                                            bool cacheBornMaterial) {
  // The value may hold something other than a string; then nothing is unmounted and the result is
  // null.
  const std::string* name = std::get_if<std::string>(&subPartName);
  return name ? UnmountSubPart(*name, cacheBornMaterial) : nullptr;
}

// --- material effects ---

void EntityBehavior::HurtHighlight(float changeTime, float stayTime, float fresnelColorStrength,
                                   const Color& color, engine::Material* material) {
  // Without a material companion this call and the other per-entity material calls below do
  // nothing, while the avatar calls above throw.
  if (EntityMaterial* m = m_EntityMaterial.get())
    m->HurtHighlight(changeTime, stayTime, fresnelColorStrength, color, material);
}

void EntityBehavior::Dissolve(float dissolveTime, float dissolveThickness, const Color& dissolveColor,
                              float dissolveColorStrength, engine::Material* material) {
  if (EntityMaterial* m = m_EntityMaterial.get())
    m->Dissolve(dissolveTime, dissolveThickness, dissolveColor, dissolveColorStrength, material);
}

void EntityBehavior::Frost(engine::Material* material) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->Frost(material);
}

void EntityBehavior::ChangeFixedLighting(engine::Material* material, engine::Material* normalMapMaterial) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->ChangeFixedLighting(material, normalMapMaterial);
}

void EntityBehavior::ChangeHiding(float mainTexStrength, float fresnelStrength, float alpha,
                                  engine::Material* material, engine::Material* normalMapMaterial) {
  if (EntityMaterial* m = m_EntityMaterial.get())
    m->ChangeHidingMaterial(mainTexStrength, fresnelStrength, alpha, material, normalMapMaterial);
}

void EntityBehavior::ChangeWeaponHiding(engine::SceneObject* weapon, float mainTexStrength,
                                        float fresnelStrength, float alpha, engine::Material* material) {
  if (EntityMaterial* m = m_EntityMaterial.get())
    m->ChangeWeaponHidingMaterial(weapon, mainTexStrength, fresnelStrength, alpha, material);
}

void EntityBehavior::HidingFadeOut(float fadeOutTime) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->HidingFadeOut(fadeOutTime);
}

void EntityBehavior::ChangeFlashMat(float mainTexStrength, float minColorStrength, float maxColorStrength,
                                    float speed, const Color& color, engine::Material* material) {
  if (EntityMaterial* m = m_EntityMaterial.get())
    m->ChangeFlashMat(mainTexStrength, minColorStrength, maxColorStrength, speed, color, material);
}

void EntityBehavior::FlashFadeOut(float fadeoutTime) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->FlashFadeOut(fadeoutTime);
}

void EntityBehavior::ChangeColor(const Color& colorR, const Color& colorG, const Color& colorB,
                                 const std::string& name) {
  // The name is the last argument here but the first one of the material companion.
  if (EntityMaterial* m = m_EntityMaterial.get()) m->ChangeColor(name, colorR, colorG, colorB);
}

void EntityBehavior::ResetToBornMaterials() {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->ResetToBornMaterials();
}

void EntityBehavior::CacheBornMaterial(const std::string& name, engine::SkinnedMeshRenderer* renderer) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->CacheBornMaterial(name, renderer);
}

void EntityBehavior::UnCacheBornMaterial(const std::string& name) {
  if (EntityMaterial* m = m_EntityMaterial.get()) m->UnCacheBornMaterial(name);
}

// The completion callbacks and default materials that follow are set through static functions of
// EntityMaterial, so they apply across entities and need no material companion.
void EntityBehavior::SetHurtHightlightCompletedCallback(UidCallback callback) {
  EntityMaterial::SetHurtHightlightCompletedCallback(std::move(callback));
}
void EntityBehavior::SetDissolveCompletedCallback(UidCallback callback) {
  EntityMaterial::SetDissolveCompletedCallback(std::move(callback));
}
void EntityBehavior::SetHidingFadeoutCompletedCallback(UidCallback callback) {
  EntityMaterial::SetHidingFadeoutCompletedCallback(std::move(callback));
}
void EntityBehavior::SetFlashingFadeoutCompletedCallback(UidCallback callback) {
  EntityMaterial::SetFlashingFadeoutCompletedCallback(std::move(callback));
}
void EntityBehavior::SetDefaultHurtHighlightMaterial(engine::Material* material) {
  EntityMaterial::SetDefaultHurtHighlightMaterial(material);
}
void EntityBehavior::SetDefaultDissolveMaterial(engine::Material* material) {
  EntityMaterial::SetDefaultDissolveMaterial(material);
}
void EntityBehavior::SetDefaultFrostMaterial(engine::Material* material) {
  EntityMaterial::SetDefaultFrostMaterial(material);
}
void EntityBehavior::SetDefaultHidingMaterial(engine::Material* material,
                                              engine::Material* normalMapMaterial) {
  EntityMaterial::SetDefaultHidingMaterial(material, normalMapMaterial);
}
void EntityBehavior::SetDefaultFixedLightingMaterial(engine::Material* material,
                                                     engine::Material* normalMapMaterial) {
  EntityMaterial::SetDefaultFixedLightingMaterial(material, normalMapMaterial);
}
void EntityBehavior::SetDefaultFlashMaterial(engine::Material* material) {
  EntityMaterial::SetDefaultFlashMaterial(material);
}

// --- links ---

bool EntityBehavior::LinkTarget(EntityBehavior* rider, const std::string& subPartName,
                                const std::string& mountPoint, const std::string& idleAnimName,
                                const std::string& runAnimName, engine::SceneObject*& lastLinkGo) {
  // Update checks the links each frame and may have gone idle, so it is woken before the rider is
  // linked.
  SetIdle(false);
  return m_Links.Link(*this, rider, subPartName, mountPoint, idleAnimName, runAnimName, false, lastLinkGo);
}

bool EntityBehavior::LinkTargetSlave(EntityBehavior* rider, const std::string& subPartName,
                                     const std::string& mountPoint, const std::string& idleAnimName,
                                     const std::string& runAnimName, engine::SceneObject*& lastLinkGo) {
  SetIdle(false);
  // Differs from LinkTarget only in the flag set to true before lastLinkGo.
  return m_Links.Link(*this, rider, subPartName, mountPoint, idleAnimName, runAnimName, true, lastLinkGo);
}

void EntityBehavior::PlayStateLinkIdle() {
  // The link state's handler is asked without checking that the state is active; without a state
  // machine GetStateLink throws.
  if (const auto link = GetStateLink()) link->PlayIdleAnim();
}

void EntityBehavior::PlayStateLinkRun() {
  if (const auto link = GetStateLink()) link->PlayRunAnim();
}

// --- clip events ---

void EntityBehavior::key(const std::string& eventName) {
  // An event that arrives after the animation companion is gone is dropped.
  if (EntityAnimation* anim = m_EntityAnimation.get()) anim->OnAnimationEvent(eventName);
}

void EntityBehavior::sound2d(const std::string& soundName) {
  // Clip sounds are played for the hero only, so other entities running the same clips stay
  // silent.
  if (IsHero()) platform::AudioManager::PlaySound2D(soundName);
}

void EntityBehavior::sound3d(const std::string& soundName) {
  if (IsHero()) platform::AudioManager::PlaySound3D(soundName, &sceneObject());
}

void EntityBehavior::footstep(const std::string& unused) {
  (void)unused;
  const EntityBehavior* rider = m_Links.mainRider();
  // A mount that carries the hero reports footsteps as well, since it is the mount's clip that
  // runs. The callback then gets the mount's own Uid and the terrain under the mount, not the
  // rider's.
  const bool carries_hero = rider && rider->IsHero();
  if (!IsHero() && !carries_hero) return;
  Raise(&EntityCallbacks::onFootstepCallback, Uid, core::CommonTool::GetTerrainTag(&sceneObject()));
}

}  // namespace ormo::entity
