// EntityBehavior: the facade that every world entity carries (the local hero, other players, monsters,
// pets and models shown in UI). Scripts own the entity's identity and rules; through this component they
// create its companions (state machine, animation, avatar, materials), request states, play animations,
// swap body and hair, mount sub-parts, link riders, run material effects, and hear what happens through
// the static callbacks of entity_callbacks.h, keyed by Uid.
//
// The facade converts script calls into state messages, relays the clips' events, and runs one small step
// a frame (a timed animator pause and the link check). Operations that need a companion which is missing
// raise an error for the calling script; the material forwarders and the state queries do nothing instead.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/describe/class_info.h"
#include "engine/effects/bone_physics.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/object/handle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "entity/avatar/key_event_callback.h"
#include "entity/facade/entity_callbacks.h"
#include "entity/link/entity_links.h"
#include "entity/state/state_define.h"
#include "entity/state/state_param.h"

namespace ormo::entity {

class EntityAnimation;
class EntityAnimatorCallback;
class EntityAvatar;
class EntityMaterial;
class EntityStateMachine;
class EntityVisiable;
class Skill;
class StateLinkNew;
class StateSkillingNew;

class EntityBehavior : public engine::Component {
 public:
  static constexpr int ENTITY_TYPE_KING = 1;
  static constexpr int ENTITY_TYPE_PLAYER = 2;
  static constexpr int ENTITY_TYPE_MONSTER = 4;
  static constexpr int ENTITY_TYPE_PET = 8;
  static constexpr int ENTITY_TYPE_UI_MODEL = 16;
  static constexpr float GUARD_AFTER_SKILL_TIME = 1.5f;  // seconds of guard pose after a skill or a hit
  static constexpr float GROUND_SAMPLE = 500;            // sample distance of the ground height

  EntityBehavior();

  // --- set-up ---
  void InitAllComponent();
  void InitEntityMaterialComp();
  void InitVisiableComponent();
  void AddAnimatorCallbackComponent();
  void AddNavmeshAgentComponent();
  void RemoveAllComponents();
  bool IsPlayerCompsAllInited() const;

  // --- type bits ---
  bool IsHero() const { return m_EntityType & ENTITY_TYPE_KING; }
  void SetIsHero(bool value) { SetTypeBits(value, ENTITY_TYPE_KING | ENTITY_TYPE_PLAYER); }
  bool IsPlayer() const { return m_EntityType & ENTITY_TYPE_PLAYER; }
  void SetIsPlayer(bool value) { SetTypeBits(value, ENTITY_TYPE_PLAYER); }
  bool IsMonster() const { return m_EntityType & ENTITY_TYPE_MONSTER; }
  void SetIsMonster(bool value) { SetTypeBits(value, ENTITY_TYPE_MONSTER); }
  bool IsPet() const { return m_EntityType & ENTITY_TYPE_PET; }
  void SetIsPet(bool value) { SetTypeBits(value, ENTITY_TYPE_PET); }
  bool IsUIModel() const { return m_EntityType & ENTITY_TYPE_UI_MODEL; }
  void SetIsUIModel(bool value) { SetTypeBits(value, ENTITY_TYPE_UI_MODEL); }
  int CollideLayers() const;

  // --- state requests ---
  int SetState(int stateIndex, const StateParams& params);
  int SendState(int stateIndex, const StateParams& params);
  int DelState(int stateIndex);
  int StateStand();
  int StateDead(int deadType, float angle, float speedXZ, float distance, float high, float animOffset);
  int StateSkilling(int skillId, int skillModule, const std::string& animName);
  int StateSkilling3rd(int skillId, int skillModule, const std::string& animName, float x, float z);
  int StateHit(float angle);
  int StateHitBack(float endX, float endZ, float speed, float angle);
  int StateMoveGroundHero(float angle);
  int StateMoveGround3rd(const Vector3& targetPos, float angle);
  int StateNavigation(const Vector3& targetPos);
  int StateDazed(const std::string& animName);
  int StateLink(const std::string& idleAnimName, const std::string& runAnimName);
  int StateFreeze();
  int StateFear(const std::string& standAnim, const std::string& runAnim);
  int StatePull(float x, float z, float speed, float angle);
  int StateRoot();
  int StateCollect(float idleTime, const std::string& animName);
  int StateCustom(const std::string& stateName, const std::string& animName, const CustomStateCallback& cb);

  // --- state queries ---
  bool IsState(int i) const;
  bool IsLastState(int i) const;
  bool IsNextState(int i) const;
  bool IsStateSkilling() const { return IsState(StateDefine::STATE_SKILLING); }
  bool IsStateHit() const { return IsState(StateDefine::STATE_HIT); }
  bool IsStateDazed() const { return IsState(StateDefine::STATE_DAZED); }
  bool IsStateLink() const { return IsState(StateDefine::STATE_LINK); }
  bool IsStateFreeze() const { return IsState(StateDefine::STATE_FREEZE); }
  bool IsStateFear() const { return IsState(StateDefine::STATE_FEAR); }
  bool IsStatePull() const { return IsState(StateDefine::STATE_PULL); }
  bool IsStateRoot() const { return IsState(StateDefine::STATE_ROOT); }
  bool CanBeState(int i) const;
  void ResetAllStates();

  Skill* GetActiveSkill() const;
  // The same for scripts, who hold it as an opaque value; nil without an active skill.
  std::shared_ptr<Skill> GetActiveSkillShared() const;
  bool IsSkillUnbreakable() const;
  bool CanUseSkill() const;
  bool IsInSkillUnbreak() const;
  void SetSkillParamFloat(int index, float value);
  StateParam GetStateMachineParam(int state, int index) const;
  void SynSkillPos(const Vector3& pos, float angle, int type);
  void UpdateMoveGroundSyncInfo(int syncType, const Vector3& targetPos, float angle);
  void StateCollectEnd();
  std::shared_ptr<StateLinkNew> GetStateLink() const;
  std::shared_ptr<StateSkillingNew> GetStateSkilling() const;

  bool IsInFight() const { return m_IsInFight; }
  void StartFight() { m_IsInFight = true; }
  void StopFight() { m_IsInFight = false; }
  float GetGuardAfterSkillTime() const { return m_GuardAfterSkillTime; }
  void SetGuardAfterSkill(float time) { m_GuardAfterSkillTime = time; }

  // --- input and navigation ---
  void OnJoystickMove(float angle);
  void OnJoystickRelease();
  void OnMoveToPoint(float x, float y, float z);
  void SetNavigationJumpParams(float jumpHigh, float jumpTime);
  bool IsNavigationJumping() const;
  void UpdateNavmeshJump3rd(const Vector3& endPos);

  // --- placement and movement ---
  virtual void SetPosition(const Vector3& pos, bool fixY);
  void DisableNavmeshAgentAndSetPosition(const Vector3& pos, bool fixY);
  void SetAngle(float angle);
  float GetAngle() const;
  Vector3 GetPosition() const;
  float GetPositionX() const { return GetPosition().x; }
  float GetPositionY() const { return GetPosition().y; }
  float GetPositionZ() const { return GetPosition().z; }
  void GetPositionXYZ(float& x, float& y, float& z) const;
  Vector3 GetForward() const;
  engine::Transform* GetTransform() const;
  void LookAt(engine::Transform* target);
  void LookAtPosition(float x, float z);
  void TurnTowardAngle(float targetAngle) { TurnTowardAngleByTurnSpeed(targetAngle, turnSpeed); }
  void TurnTowardAngleByTurnSpeed(float targetAngle, float speed);
  Vector3 FixEndPos(const Vector3& endPos) const;
  void NavmeshAgentMove(float angle, float speed);
  bool CheckNavMeshAgentValid() const;
  bool IsNavmeshAgentStopped() const;
  void SetNavmeshAgentStopped(bool stopped);
  float GetHeight();
  float GetRadius();
  void SetCapsuleColliderRadiu(float radius);
  float Speed() const { return m_Speed; }
  void SetSpeed(float speed);
  float GetMoveSpeed() const { return m_Speed; }
  void SetTurnSpeed(float value) { turnSpeed = value; }
  float SpeedRate() const { return m_SpeedRate; }
  void SetSpeedRate(float value) { m_SpeedRate = value; }
  float TargetAngle() const { return m_TargetAngle; }
  void SetTargetAngle(float value) { m_TargetAngle = value; }
  void SetActive(bool active);
  void SetTimeScale(float timeScale);
  engine::Animator* cachedAnimator();
  engine::CapsuleCollider* cachedCapsuleCollider();
  std::vector<engine::BonePhysics*> cachedBonePhysics();
  engine::NavMeshAgent* navMeshAgent() const;
  void SetBonePhysicsEnabled(bool enabled);
  std::string GetAvatarName();

  // --- animation and avatar ---
  bool PlayAnimation(const std::string& animName, float normalizedTransitionDuration, int layer,
                     float normalizedTimeOffset, const KeyEventCallback& eventCallback);
  const std::string& GetCurrentAnimName() const;
  void UnregisterAnimationEventCallback(const std::string& animName, const KeyEventCallback& eventCallback);
  bool IsAnimExist(int hashId, int layer) const;
  bool IsCurrentAnimation(const std::string& animName) const;
  void FreezeAnimator();
  void UnfreezeAnimator();
  void PauseAnimator(float pauseDelay, float pauseTime);
  void ResumeAnimator();
  void SetAnimationCullingMode(int mode);
  void SetAnimatorSpeed(float speed);
  static void AddAnimationTransInfo(const std::string& fromAnim, const std::string& toAnim, float duration,
                                    float offset, bool isPercentage);
  bool ChangeBody(engine::SceneObject* newBody);
  bool ChangeHair(engine::SceneObject* newHair);
  void FreezeAllSubPartAnimator();
  void UnFreezeAllSubPartAnimator();
  bool MountSubPart(const std::string& subPartName, const std::string& mountPoint,
                    engine::SceneObject* subPart, bool cacheBornMaterial);
  engine::SceneObject* UnmountSubPart(const std::string& subPartName, bool cacheBornMaterial);
  // For scripts, whose name may be nil (then nothing is unmounted).
  engine::SceneObject* UnmountSubPartByScript(const engine::MessageValue& subPartName,
                                              bool cacheBornMaterial);

  // --- material effects ---
  void HurtHighlight(float changeTime, float stayTime, float fresnelColorStrength, const Color& color,
                     engine::Material* material);
  void Dissolve(float dissolveTime, float dissolveThickness, const Color& dissolveColor,
                float dissolveColorStrength, engine::Material* material);
  void Frost(engine::Material* material);
  void ChangeFixedLighting(engine::Material* material, engine::Material* normalMapMaterial);
  void ChangeHiding(float mainTexStrength, float fresnelStrength, float alpha, engine::Material* material,
                    engine::Material* normalMapMaterial);
  void ChangeWeaponHiding(engine::SceneObject* weapon, float mainTexStrength, float fresnelStrength,
                          float alpha, engine::Material* material);
  void HidingFadeOut(float fadeOutTime);
  void ChangeFlashMat(float mainTexStrength, float minColorStrength, float maxColorStrength, float speed,
                      const Color& color, engine::Material* material);
  void FlashFadeOut(float fadeoutTime);
  void ChangeColor(const Color& colorR, const Color& colorG, const Color& colorB, const std::string& name);
  void ResetToBornMaterials();
  void CacheBornMaterial(const std::string& name, engine::SkinnedMeshRenderer* renderer);
  void UnCacheBornMaterial(const std::string& name);
  // Shared by every entity; they pass straight to EntityMaterial's.
  static void SetHurtHightlightCompletedCallback(UidCallback callback);
  static void SetDissolveCompletedCallback(UidCallback callback);
  static void SetHidingFadeoutCompletedCallback(UidCallback callback);
  static void SetFlashingFadeoutCompletedCallback(UidCallback callback);
  static void SetDefaultHurtHighlightMaterial(engine::Material* material);
  static void SetDefaultDissolveMaterial(engine::Material* material);
  static void SetDefaultFrostMaterial(engine::Material* material);
  static void SetDefaultHidingMaterial(engine::Material* material, engine::Material* normalMapMaterial);
  static void SetDefaultFixedLightingMaterial(engine::Material* material,
                                              engine::Material* normalMapMaterial);
  static void SetDefaultFlashMaterial(engine::Material* material);

  // --- links ---
  bool LinkTarget(EntityBehavior* rider, const std::string& subPartName, const std::string& mountPoint,
                  const std::string& idleAnimName, const std::string& runAnimName,
                  engine::SceneObject*& lastLinkGo);
  bool LinkTargetSlave(EntityBehavior* rider, const std::string& subPartName, const std::string& mountPoint,
                       const std::string& idleAnimName, const std::string& runAnimName,
                       engine::SceneObject*& lastLinkGo);
  void UnlinkTarget() { m_Links.UnlinkTarget(*this); }
  void UnLinkTargetSlave(double uid) { m_Links.UnLinkTargetSlave(*this, uid); }
  EntityBehavior* GetLinkTarget() const { return m_Links.mainRider(); }
  void PlayLinksIdle() { m_Links.PlayLinksIdle(); }
  void PlayLinksRun() { m_Links.PlayLinksRun(); }
  void PlayStateLinkIdle();
  void PlayStateLinkRun();
  void CheckLinkTarget() { m_Links.CheckLinkTarget(*this); }
  const EntityLinks& links() const { return m_Links; }

  // --- clip events ---
  void key(const std::string& eventName);
  void sound2d(const std::string& soundName);
  void sound3d(const std::string& soundName);
  void footstep(const std::string& unused);

  // The companions, for the other entity classes.
  EntityStateMachine* stateMachine() const;
  EntityAnimation* animation() const;
  EntityAvatar* avatar() const;
  EntityMaterial* material() const;
  EntityStateMachine& RequireStateMachine() const;
  EntityAnimation& RequireAnimation() const;
  EntityAvatar& RequireAvatar() const;

  void OnEnable() override;
  void Update() override;

  float m_Speed = 6;                // units per second
  float m_SpeedRate = 1;            // read by the steerable skills
  float turnSpeed = 900;            // degrees per second
  float m_GuardAfterSkillTime = 0;  // game time until which the guard pose holds
  bool m_IsInFight = false;
  float m_TargetAngle = 0;
  float m_PauseAnimatorTime = 0;        // game time at which the animator freezes; 0 = none pending
  float m_PauseAnimatorResumeTime = 0;  // game time at which it thaws; 0 = none
  int m_EntityType = 0;
  double Uid = 0;
  bool m_isVisiable = true;
  int stateDescIntNum = 0;

  static void Describe(auto& type);

 private:
  void SetTypeBits(bool value, int bits) {
    if (value) m_EntityType |= bits;
  }
  template <class T>
  T* FindOrAdd();
  Vector3 PositionOfTransform() const;
  void Pause();

  engine::Handle<EntityStateMachine> m_EntityStateMachine;
  engine::Handle<EntityAnimation> m_EntityAnimation;
  engine::Handle<EntityAvatar> m_EntityAvatar;
  engine::Handle<EntityMaterial> m_EntityMaterial;
  engine::Handle<EntityVisiable> m_EntityVisiable;
  engine::Handle<EntityAnimatorCallback> m_EntityAnimatorCallback;
  engine::Handle<engine::CapsuleCollider> m_CapsuleCollider;
  std::vector<engine::Handle<engine::BonePhysics>> m_BonePhysics;
  bool m_BonePhysicsFound = false;
  engine::Handle<engine::Animator> m_Animator;
  bool m_AnimatorSearched = false;
  engine::Handle<engine::NavMeshAgent> m_NavMeshAgent;
  engine::Handle<engine::Transform> m_Transform;
  EntityLinks m_Links;
};

// One of the static callbacks as a script property of the class.
template <auto Field>
struct EntityCallbackSlot {
  using Value = std::remove_cvref_t<decltype(std::declval<EntityCallbacks&>().*Field)>;
  static Value Get() { return Callbacks().*Field; }
  static void Set(Value value) { Callbacks().*Field = std::move(value); }
};

template <auto Field>
void DescribeCallback(auto& type, std::string_view name) {
  type.StaticProperty(name, &EntityCallbackSlot<Field>::Get, &EntityCallbackSlot<Field>::Set);
}

void EntityBehavior::Describe(auto& type) {
  using E = EntityBehavior;
  using C = EntityCallbacks;
  type.Named("EntityBehavior");
  type.Base(engine::of<engine::Component>);
  type.Constant("ENTITY_TYPE_KING", ENTITY_TYPE_KING);
  type.Constant("ENTITY_TYPE_PLAYER", ENTITY_TYPE_PLAYER);
  type.Constant("ENTITY_TYPE_MONSTER", ENTITY_TYPE_MONSTER);
  type.Constant("ENTITY_TYPE_PET", ENTITY_TYPE_PET);
  type.Constant("ENTITY_TYPE_UI_MODEL", ENTITY_TYPE_UI_MODEL);
  type.Constant("GUARD_AFTER_SKILL_TIME", GUARD_AFTER_SKILL_TIME);
  type.Field("Uid", &E::Uid);
  type.Field("m_isVisiable", &E::m_isVisiable);
  type.Field("m_Speed", &E::m_Speed);
  type.Field("turnSpeed", &E::turnSpeed);
  type.Field("stateDescIntNum", &E::stateDescIntNum);
  type.StaticProperty(
      "COLLIDER_LAYS_KING", +[] { return Callbacks().colliderLaysKing; },
      +[](int mask) { Callbacks().colliderLaysKing = mask; });
  type.StaticProperty(
      "COLLIDER_LAYS_OTHER", +[] { return Callbacks().colliderLaysOther; },
      +[](int mask) { Callbacks().colliderLaysOther = mask; });
  type.Property("IsHero", &E::IsHero, &E::SetIsHero);
  type.Property("IsPlayer", &E::IsPlayer, &E::SetIsPlayer);
  type.Property("IsMonster", &E::IsMonster, &E::SetIsMonster);
  type.Property("IsPet", &E::IsPet, &E::SetIsPet);
  type.Property("IsUIModel", &E::IsUIModel, &E::SetIsUIModel);
  type.Property("Speed", &E::Speed, &E::SetSpeed);
  type.Property("SpeedRate", &E::SpeedRate, &E::SetSpeedRate);
  type.Property("TargetAngle", &E::TargetAngle, &E::SetTargetAngle);
  type.Property("CollideLayers", &E::CollideLayers);
  type.Property("cachedAnimator", &E::cachedAnimator);
  type.Property("cachedCapsuleCollider", &E::cachedCapsuleCollider);
  type.Property("cachedBonePhysics", &E::cachedBonePhysics);
  type.Property("navMeshAgent", &E::navMeshAgent);
  DescribeCallback<&C::onSkillKeyEventCallback>(type, "onSkillKeyEventCallback");
  DescribeCallback<&C::onBeginNavigationCallback>(type, "onBeginNavigationCallback");
  DescribeCallback<&C::onStopNavigationCallback>(type, "onStopNavigationCallback");
  DescribeCallback<&C::onBeginAutoJumpCallback>(type, "onBeginAutoJumpCallback");
  DescribeCallback<&C::onStopAutoJumpCallback>(type, "onStopAutoJumpCallback");
  DescribeCallback<&C::onStateStandStartCallback>(type, "onStateStandStartCallback");
  DescribeCallback<&C::onStateStandEndCallback>(type, "onStateStandEndCallback");
  DescribeCallback<&C::onMoveGroundStartCallback>(type, "onMoveGroundStartCallback");
  DescribeCallback<&C::onMoveGroundStopCallback>(type, "onMoveGroundStopCallback");
  DescribeCallback<&C::onStateDeadEndCallback>(type, "onStateDeadEndCallback");
  DescribeCallback<&C::onFootstepCallback>(type, "onFootstepCallback");
  DescribeCallback<&C::onCollectLoopCallback>(type, "onCollectLoopCallback");
  DescribeCallback<&C::onCollectLoopEndCallback>(type, "onCollectLoopEndCallback");
  DescribeCallback<&C::onCollectEndCallback>(type, "onCollectEndCallback");
  DescribeCallback<&C::onUnlinkCallback>(type, "onUnlinkCallback");
  DescribeCallback<&C::onGuardToIdleCallback>(type, "onGuardToIdleCallback");

  type.Method("InitAllComponent", &E::InitAllComponent);
  type.Method("InitEntityMaterialComp", &E::InitEntityMaterialComp);
  type.Method("InitVisiableComponent", &E::InitVisiableComponent);
  type.Method("AddAnimatorCallbackComponent", &E::AddAnimatorCallbackComponent);
  type.Method("AddNavmeshAgentComponent", &E::AddNavmeshAgentComponent);
  type.Method("RemoveAllComponents", &E::RemoveAllComponents);
  type.Method("IsPlayerCompsAllInited", &E::IsPlayerCompsAllInited);

  type.Method("SetState", &E::SetState, engine::Defaults(StateParams{}));
  type.Method("SendState", &E::SendState, engine::Defaults(StateParams{}));
  type.Method("DelState", &E::DelState);
  type.Method("StateStand", &E::StateStand);
  type.Method("StateDead", &E::StateDead);
  // Animation names may be absent: nil reads as no name, as "" does.
  using Name = const std::optional<std::string>&;
  type.Method(
      "StateSkilling",
      +[](E& e, int id, int module, Name anim) { return e.StateSkilling(id, module, anim.value_or("")); });
  type.Method(
      "StateSkilling3rd", +[](E& e, int id, int module, Name anim, float x, float z) {
        return e.StateSkilling3rd(id, module, anim.value_or(""), x, z);
      });
  type.Method("StateHit", &E::StateHit);
  type.Method("StateHitBack", &E::StateHitBack);
  type.Method("StateMoveGroundHero", &E::StateMoveGroundHero);
  type.Method("StateMoveGround3rd", &E::StateMoveGround3rd);
  type.Method("StateNavigation", &E::StateNavigation);
  type.Method(
      "StateDazed", +[](E& e, Name anim) { return e.StateDazed(anim.value_or("")); });
  type.Method(
      "StateLink",
      +[](E& e, Name idle, Name run) { return e.StateLink(idle.value_or(""), run.value_or("")); });
  type.Method("StateFreeze", &E::StateFreeze);
  type.Method(
      "StateFear",
      +[](E& e, Name stand, Name run) { return e.StateFear(stand.value_or(""), run.value_or("")); });
  type.Method("StatePull", &E::StatePull);
  type.Method("StateRoot", &E::StateRoot);
  type.Method(
      "StateCollect", +[](E& e, float idle, Name anim) { return e.StateCollect(idle, anim.value_or("")); },
      engine::Defaults(std::optional<std::string>()));
  type.Method(
      "StateCustom",
      +[](E& e, Name state, Name anim, const CustomStateCallback& cb) {
        return e.StateCustom(state.value_or(""), anim.value_or(""), cb);
      },
      engine::Defaults(CustomStateCallback{}));

  type.Method("IsState", &E::IsState);
  type.Method("IsLastState", &E::IsLastState);
  type.Method("IsNextState", &E::IsNextState);
  type.Method("IsStateSkilling", &E::IsStateSkilling);
  type.Method("IsStateHit", &E::IsStateHit);
  type.Method("IsStateDazed", &E::IsStateDazed);
  type.Method("IsStateLink", &E::IsStateLink);
  type.Method("IsStateFreeze", &E::IsStateFreeze);
  type.Method("IsStateFear", &E::IsStateFear);
  type.Method("IsStatePull", &E::IsStatePull);
  type.Method("IsStateRoot", &E::IsStateRoot);
  type.Method("CanBeState", &E::CanBeState);
  type.Method("ResetAllStates", &E::ResetAllStates);
  type.Method("GetActiveSkill", &E::GetActiveSkillShared);
  type.Method("IsSkillUnbreakable", &E::IsSkillUnbreakable);
  type.Method("CanUseSkill", &E::CanUseSkill);
  type.Method("IsInSkillUnbreak", &E::IsInSkillUnbreak);
  type.Method("SetSkillParamFloat", &E::SetSkillParamFloat);
  type.Method("GetStateMachineParam", &E::GetStateMachineParam);
  type.Method("SynSkillPos", &E::SynSkillPos);
  type.Method("UpdateMoveGroundSyncInfo", &E::UpdateMoveGroundSyncInfo);
  type.Method("StateCollectEnd", &E::StateCollectEnd);
  type.Method("GetStateLink", &E::GetStateLink);
  type.Method("GetStateSkilling", &E::GetStateSkilling);
  type.Method("IsInFight", &E::IsInFight);
  type.Method("StartFight", &E::StartFight);
  type.Method("StopFight", &E::StopFight);
  type.Method("GetGuardAfterSkillTime", &E::GetGuardAfterSkillTime);
  type.Method("SetGuardAfterSkill", &E::SetGuardAfterSkill);

  type.Method("OnJoystickMove", &E::OnJoystickMove);
  type.Method("OnJoystickRelease", &E::OnJoystickRelease);
  type.Method("OnMoveToPoint", &E::OnMoveToPoint);
  type.Method("SetNavigationJumpParams", &E::SetNavigationJumpParams);
  type.Method("IsNavigationJumping", &E::IsNavigationJumping);
  type.Method("UpdateNavmeshJump3rd", &E::UpdateNavmeshJump3rd);

  type.Method("SetPosition", &E::SetPosition);
  type.Method("DisableNavmeshAgentAndSetPosition", &E::DisableNavmeshAgentAndSetPosition);
  type.Method("SetAngle", &E::SetAngle);
  type.Method("GetAngle", &E::GetAngle);
  type.Method("GetPosition", &E::GetPosition);
  type.Method("GetPositionX", &E::GetPositionX);
  type.Method("GetPositionY", &E::GetPositionY);
  type.Method("GetPositionZ", &E::GetPositionZ);
  type.Method("GetPositionXYZ", &E::GetPositionXYZ);
  type.Method("GetForward", &E::GetForward);
  type.Method("GetTransform", &E::GetTransform);
  type.Method("LookAt", &E::LookAt);
  type.Method("LookAtPosition", &E::LookAtPosition);
  type.Method("TurnTowardAngle", &E::TurnTowardAngle);
  type.Method("TurnTowardAngleByTurnSpeed", &E::TurnTowardAngleByTurnSpeed);
  type.Method("FixEndPos", &E::FixEndPos);
  type.Method("NavmeshAgentMove", &E::NavmeshAgentMove);
  type.Method("CheckNavMeshAgentValid", &E::CheckNavMeshAgentValid);
  type.Method("IsNavmeshAgentStopped", &E::IsNavmeshAgentStopped);
  type.Method("SetNavmeshAgentStopped", &E::SetNavmeshAgentStopped);
  type.Method("GetHeight", &E::GetHeight);
  type.Method("GetRadius", &E::GetRadius);
  type.Method("SetCapsuleColliderRadiu", &E::SetCapsuleColliderRadiu);
  type.Method("GetMoveSpeed", &E::GetMoveSpeed);
  type.Method("SetTurnSpeed", &E::SetTurnSpeed);
  type.Method("SetActive", &E::SetActive);
  type.Method("SetTimeScale", &E::SetTimeScale);
  type.Method("SetBonePhysicsEnabled", &E::SetBonePhysicsEnabled);
  type.Method("GetAvatarName", &E::GetAvatarName);

  type.Method(
      "PlayAnimation",
      +[](E& e, Name anim, float duration, int layer, float offset, const KeyEventCallback& callback) {
        return e.PlayAnimation(anim.value_or(""), duration, layer, offset, callback);
      },
      engine::Defaults(0.1f, 0, 0.0f, KeyEventCallback{}));
  type.Method("GetCurrentAnimName", &E::GetCurrentAnimName);
  type.Method("UnregisterAnimationEventCallback", &E::UnregisterAnimationEventCallback);
  type.Method("IsAnimExist", &E::IsAnimExist, engine::Defaults(0));
  type.Method("IsCurrentAnimation", &E::IsCurrentAnimation);
  type.Method("FreezeAnimator", &E::FreezeAnimator);
  type.Method("UnfreezeAnimator", &E::UnfreezeAnimator);
  type.Method("PauseAnimator", &E::PauseAnimator);
  type.Method("ResumeAnimator", &E::ResumeAnimator);
  type.Method("SetAnimationCullingMode", &E::SetAnimationCullingMode);
  type.Method("SetAnimatorSpeed", &E::SetAnimatorSpeed);
  type.Static("AddAnimationTransInfo", &E::AddAnimationTransInfo);
  type.Method("ChangeBody", &E::ChangeBody);
  type.Method("ChangeHair", &E::ChangeHair);
  type.Method("FreezeAllSubPartAnimator", &E::FreezeAllSubPartAnimator);
  type.Method("UnFreezeAllSubPartAnimator", &E::UnFreezeAllSubPartAnimator);
  type.Method("MountSubPart", &E::MountSubPart);
  type.Method("UnmountSubPart", &E::UnmountSubPartByScript);

  type.Method("HurtHighlight", &E::HurtHighlight);
  type.Method("Dissolve", &E::Dissolve);
  type.Method("Frost", &E::Frost);
  type.Method("ChangeFixedLighting", &E::ChangeFixedLighting);
  type.Method("ChangeHiding", &E::ChangeHiding);
  type.Method("ChangeWeaponHiding", &E::ChangeWeaponHiding);
  type.Method("HidingFadeOut", &E::HidingFadeOut);
  type.Method("ChangeFlashMat", &E::ChangeFlashMat);
  type.Method("FlashFadeOut", &E::FlashFadeOut);
  type.Method("ChangeColor", &E::ChangeColor);
  type.Method("ResetToBornMaterials", &E::ResetToBornMaterials);
  type.Method("CacheBornMaterial", &E::CacheBornMaterial);
  type.Method("UnCacheBornMaterial", &E::UnCacheBornMaterial);
  type.Static("SetHurtHightlightCompletedCallback", &E::SetHurtHightlightCompletedCallback);
  type.Static("SetDissolveCompletedCallback", &E::SetDissolveCompletedCallback);
  type.Static("SetHidingFadeoutCompletedCallback", &E::SetHidingFadeoutCompletedCallback);
  type.Static("SetFlashingFadeoutCompletedCallback", &E::SetFlashingFadeoutCompletedCallback);
  type.Static("SetDefaultHurtHighlightMaterial", &E::SetDefaultHurtHighlightMaterial);
  type.Static("SetDefaultDissolveMaterial", &E::SetDefaultDissolveMaterial);
  type.Static("SetDefaultFrostMaterial", &E::SetDefaultFrostMaterial);
  type.Static("SetDefaultHidingMaterial", &E::SetDefaultHidingMaterial);
  type.Static("SetDefaultFixedLightingMaterial", &E::SetDefaultFixedLightingMaterial);
  type.Static("SetDefaultFlashMaterial", &E::SetDefaultFlashMaterial);

  type.Method("LinkTarget", &E::LinkTarget);
  type.Method("LinkTargetSlave", &E::LinkTargetSlave);
  type.Method("UnlinkTarget", &E::UnlinkTarget);
  type.Method("UnLinkTargetSlave", &E::UnLinkTargetSlave);
  type.Method("GetLinkTarget", &E::GetLinkTarget);
  type.Method("PlayLinksIdle", &E::PlayLinksIdle);
  type.Method("PlayLinksRun", &E::PlayLinksRun);
  type.Method("PlayStateLinkIdle", &E::PlayStateLinkIdle);
  type.Method("PlayStateLinkRun", &E::PlayStateLinkRun);

  type.Method("key", &E::key);
  type.Method("sound2d", &E::sound2d);
  type.Method("sound3d", &E::sound3d);
  type.Method("footstep", &E::footstep);
}

}  // namespace ormo::entity
