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

// Forward declarations are enough here because the class only holds these types in handles and
// passes them as pointers, references or shared pointers. Code that calls into a companion must
// include its header itself.
class EntityAnimation;
class EntityAnimatorCallback;
class EntityAvatar;
class EntityMaterial;
class EntityStateMachine;
class EntityVisiable;
class Skill;
class StateLinkNew;
class StateSkillingNew;

// Create the companions first, then ask for states. The class holds handles to them and to engine
// components, and most getters hand out raw pointers, so take a companion afresh instead of
// keeping the pointer across RemoveAllComponents.
class EntityBehavior : public engine::Component {
 public:
  // The types are powers of two because one entity may carry several at once in m_EntityType: the
  // hero is 1 | 2 = 3. A new type must take an unused bit, the next being 32.
  static constexpr int ENTITY_TYPE_KING = 1;
  static constexpr int ENTITY_TYPE_PLAYER = 2;
  static constexpr int ENTITY_TYPE_MONSTER = 4;
  static constexpr int ENTITY_TYPE_PET = 8;
  static constexpr int ENTITY_TYPE_UI_MODEL = 16;
  // This is a length of time, while m_GuardAfterSkillTime is a point in game time. A skill ending
  // at game time 20 would hold the guard pose until 20 + 1.5 = 21.5.
  static constexpr float GUARD_AFTER_SKILL_TIME = 1.5f;  // seconds of guard pose after a skill or a hit
  static constexpr float GROUND_SAMPLE = 500;            // sample distance of the ground height

  EntityBehavior();

  // --- set-up ---
  void InitAllComponent();
  // Makes the material companion alone, for an entity that needs effects but no states.
  // IsPlayerCompsAllInited stays false after it, since that also wants the state machine,
  // animation and avatar.
  void InitEntityMaterialComp();
  // Needs an active renderer to sit on, so call it once the model is in place. When it finds none,
  // m_isVisiable no longer keeps its initial true.
  void InitVisiableComponent();
  // Depends on what InitAllComponent makes, so the order of the two calls matters.
  void AddAnimatorCallbackComponent();
  // Until this has run, navMeshAgent() has nothing to give, CheckNavMeshAgentValid is false and
  // IsNavmeshAgentStopped answers true.
  void AddNavmeshAgentComponent();
  // The destruction is immediate and not put off to the end of the frame, so a companion pointer
  // fetched earlier in the same frame is dead afterwards. State requests raise an error until
  // InitAllComponent runs again.
  void RemoveAllComponents();
  // Covers the four companions of InitAllComponent only. The navigation agent, the visibility
  // relay and the root-motion relay are not part of the answer.
  bool IsPlayerCompsAllInited() const;

  // --- type bits ---
  bool IsHero() const { return m_EntityType & ENTITY_TYPE_KING; }
  // The hero is also a player, so both bits go in together: from 0 the type becomes 3, and
  // IsPlayer turns true with IsHero. Passing false changes nothing, see SetTypeBits.
  void SetIsHero(bool value) { SetTypeBits(value, ENTITY_TYPE_KING | ENTITY_TYPE_PLAYER); }
  bool IsPlayer() const { return m_EntityType & ENTITY_TYPE_PLAYER; }
  void SetIsPlayer(bool value) { SetTypeBits(value, ENTITY_TYPE_PLAYER); }
  bool IsMonster() const { return m_EntityType & ENTITY_TYPE_MONSTER; }
  void SetIsMonster(bool value) { SetTypeBits(value, ENTITY_TYPE_MONSTER); }
  bool IsPet() const { return m_EntityType & ENTITY_TYPE_PET; }
  void SetIsPet(bool value) { SetTypeBits(value, ENTITY_TYPE_PET); }
  bool IsUIModel() const { return m_EntityType & ENTITY_TYPE_UI_MODEL; }
  void SetIsUIModel(bool value) { SetTypeBits(value, ENTITY_TYPE_UI_MODEL); }
  // The two possible masks live in the shared EntityCallbacks and not in the entity, so a script
  // that changes one changes it for all the entities that use it.
  int CollideLayers() const;

  // --- state requests ---
  int SetState(int stateIndex, const StateParams& params);
  // Unlike SetState it never answers -2, because nothing is kept for later. Use it when a late
  // start would be wrong, and check the result.
  int SendState(int stateIndex, const StateParams& params);
  // Dropping the queued requests matters: otherwise a waiting request for the same state could
  // bring it back right after it ended.
  int DelState(int stateIndex);
  // The helpers from here to StateCustom each ask for one fixed state, numbered 0 (STAND) to 13
  // (CUSTOM), and pass its arguments on as state parameters. Their result is the request's answer,
  // such as -1 for refused or -2 for queued.
  int StateStand();
  int StateDead(int deadType, float angle, float speedXZ, float distance, float high, float animOffset);
  int StateSkilling(int skillId, int skillModule, const std::string& animName);
  // Asks for the same state as StateSkilling but also carries the place. The point has no height
  // of its own: y is given as 0.
  int StateSkilling3rd(int skillId, int skillModule, const std::string& animName, float x, float z);
  int StateHit(float angle);
  // Shares state HIT with StateHit, so IsStateHit cannot tell the two apart. This form adds an end
  // point and a speed, and the other keeps the entity in place.
  int StateHitBack(float endX, float endZ, float speed, float angle);
  int StateMoveGroundHero(float angle);
  // Shares MOVE_GROUND with StateMoveGroundHero. The hero's form has only a heading because the
  // joystick keeps steering it, while this one walks toward a point that the server names.
  int StateMoveGround3rd(const Vector3& targetPos, float angle);
  int StateNavigation(const Vector3& targetPos);
  // DAZED, FREEZE, FEAR, PULL and ROOT are refused with -1 while a navigation jump is under way,
  // so a caller that must apply one of them has to look at the result and ask again after the
  // landing.
  int StateDazed(const std::string& animName);
  int StateLink(const std::string& idleAnimName, const std::string& runAnimName);
  int StateFreeze();
  int StateFear(const std::string& standAnim, const std::string& runAnim);
  int StatePull(float x, float z, float speed, float angle);
  int StateRoot();
  int StateCollect(float idleTime, const std::string& animName);
  // The callback receives stateName back with each key event, so one callback can serve several
  // custom states and tell them apart by that name.
  int StateCustom(const std::string& stateName, const std::string& animName, const CustomStateCallback& cb);

  // --- state queries ---
  bool IsState(int i) const;
  bool IsLastState(int i) const;
  // Tells about the state that is to follow, so it can be true while IsState is still false for
  // the same number.
  bool IsNextState(int i) const;
  bool IsStateSkilling() const { return IsState(StateDefine::STATE_SKILLING); }
  bool IsStateHit() const { return IsState(StateDefine::STATE_HIT); }
  bool IsStateDazed() const { return IsState(StateDefine::STATE_DAZED); }
  bool IsStateLink() const { return IsState(StateDefine::STATE_LINK); }
  bool IsStateFreeze() const { return IsState(StateDefine::STATE_FREEZE); }
  bool IsStateFear() const { return IsState(StateDefine::STATE_FEAR); }
  bool IsStatePull() const { return IsState(StateDefine::STATE_PULL); }
  bool IsStateRoot() const { return IsState(StateDefine::STATE_ROOT); }
  // False covers two cases, refused and delayed. SetState may therefore still accept the request
  // into its queue (-2) when this says false.
  bool CanBeState(int i) const;
  // The queue is emptied before STAND is requested, so no older request can start in its place and
  // the entity ends up in a known state.
  void ResetAllStates();

  // The pointer is borrowed and null when no skill runs. Use it at once, since the skill may be
  // gone when SKILLING ends; GetActiveSkillShared is the form to keep.
  Skill* GetActiveSkill() const;
  // The same for scripts, who hold it as an opaque value; nil without an active skill.
  std::shared_ptr<Skill> GetActiveSkillShared() const;
  bool IsSkillUnbreakable() const;
  bool CanUseSkill() const;
  // True means the entity is free to be interrupted. It is false while IsSkillUnbreakable holds,
  // and also during a navigation jump, which IsSkillUnbreakable does not look at.
  bool IsInSkillUnbreak() const;
  // Always writes to SKILLING's slots, whatever state runs now. The index must be 0 to 3;
  // GetStateMachineParam reads the same slots back when given state 2.
  void SetSkillParamFloat(int index, float value);
  StateParam GetStateMachineParam(int state, int index) const;
  // A running skill gets the correction first because it is moving the entity itself. Without one
  // the entity is placed directly.
  void SynSkillPos(const Vector3& pos, float angle, int type);
  // The counterpart of SynSkillPos for walking: MOVE_GROUND takes the correction when it runs,
  // otherwise the entity is placed or steered directly.
  void UpdateMoveGroundSyncInfo(int syncType, const Vector3& targetPos, float angle);
  // Cuts short only the idle phase of COLLECT, the part that idleTime measures; the collecting
  // animation comes after that phase.
  void StateCollectEnd();
  std::shared_ptr<StateLinkNew> GetStateLink() const;
  std::shared_ptr<StateSkillingNew> GetStateSkilling() const;

  // The fight flag and the guard time are separate inputs to the guard pose. The flag stays until
  // StopFight, while the guard time runs out by itself as game time passes it.
  bool IsInFight() const { return m_IsInFight; }
  void StartFight() { m_IsInFight = true; }
  void StopFight() { m_IsInFight = false; }
  float GetGuardAfterSkillTime() const { return m_GuardAfterSkillTime; }
  // Takes a point in game time and stores it as it is, so the caller adds the current time.
  // Passing GUARD_AFTER_SKILL_TIME alone would mean game time 1.5, long past in a running game.
  void SetGuardAfterSkill(float time) { m_GuardAfterSkillTime = time; }

  // --- input and navigation ---
  void OnJoystickMove(float angle);
  void OnJoystickRelease();
  // With no state running this starts navigation by itself, so the call can change the entity's
  // state and is not just an input message.
  void OnMoveToPoint(float x, float y, float z);
  // Has effect only while NAVIGATION runs, so ask for StateNavigation first and set the jump
  // afterwards.
  void SetNavigationJumpParams(float jumpHigh, float jumpTime);
  bool IsNavigationJumping() const;
  void UpdateNavmeshJump3rd(const Vector3& endPos);

  // --- placement and movement ---
  virtual void SetPosition(const Vector3& pos, bool fixY);
  // Meant for placing an entity whose agent would otherwise take part in the move. The agent is
  // off only for the length of the call.
  void DisableNavmeshAgentAndSetPosition(const Vector3& pos, bool fixY);
  void SetAngle(float angle);
  float GetAngle() const;
  Vector3 GetPosition() const;
  float GetPositionX() const { return GetPosition().x; }
  float GetPositionY() const { return GetPosition().y; }
  float GetPositionZ() const { return GetPosition().z; }
  // Reads the position once for all three numbers, where GetPositionX, GetPositionY and
  // GetPositionZ each fetch the whole position again.
  void GetPositionXYZ(float& x, float& y, float& z) const;
  Vector3 GetForward() const;
  engine::Transform* GetTransform() const;
  void LookAt(engine::Transform* target);
  void LookAtPosition(float x, float z);
  // The step depends on the frame time, so call it every frame until the heading is reached. At
  // 900 degrees per second and 60 frames per second one call turns at most 15 degrees, and a half
  // turn takes 12 frames.
  void TurnTowardAngle(float targetAngle) { TurnTowardAngleByTurnSpeed(targetAngle, turnSpeed); }
  void TurnTowardAngleByTurnSpeed(float targetAngle, float speed);
  // Changes nothing on the entity. Use it to shorten a planned move before it starts, so that a
  // knock-back or dash does not end behind an obstacle.
  Vector3 FixEndPos(const Vector3& endPos) const;
  // Covers one frame only: at speed 6 and 60 frames per second a call moves the agent 0.1 units.
  // The speed is the one passed in, so m_Speed and m_SpeedRate count only if the caller puts them
  // in.
  void NavmeshAgentMove(float angle, float speed);
  bool CheckNavMeshAgentValid() const;
  // True does not prove that there is an agent, because a missing or invalid one also counts as
  // stopped. Ask CheckNavMeshAgentValid when the difference matters.
  bool IsNavmeshAgentStopped() const;
  void SetNavmeshAgentStopped(bool stopped);
  // The scale is included, so the result is the size in the world: a capsule of height 2 on an
  // entity scaled by 1.5 gives 3.
  float GetHeight();
  float GetRadius();
  // Sets the collider's own radius, before scaling. At scale 2 a radius of 0.5 here makes
  // GetRadius return 1.
  void SetCapsuleColliderRadiu(float radius);
  float Speed() const { return m_Speed; }
  // Keeps the navigation agent's speed in step with m_Speed. Writing the field directly leaves the
  // agent at its former speed.
  void SetSpeed(float speed);
  float GetMoveSpeed() const { return m_Speed; }
  void SetTurnSpeed(float value) { turnSpeed = value; }
  float SpeedRate() const { return m_SpeedRate; }
  // Only the free-move skills apply this factor: with m_Speed 6 and a rate of 1.5 they move at 9.
  // Speed() and GetMoveSpeed() still answer 6.
  void SetSpeedRate(float value) { m_SpeedRate = value; }
  float TargetAngle() const { return m_TargetAngle; }
  void SetTargetAngle(float value) { m_TargetAngle = value; }
  // Works on the whole scene object and not just this component. Activating it again leads to
  // OnEnable, which clears the type bits.
  void SetActive(bool active);
  // Although called on one entity, this changes the time of the whole game, so it also speeds up
  // or slows down every other entity. To slow one entity's animation use SetAnimatorSpeed.
  void SetTimeScale(float timeScale);
  // Not const, because the first call searches and remembers the outcome in m_Animator and
  // m_AnimatorSearched.
  engine::Animator* cachedAnimator();
  // Asking for the collider can change the entity, since a missing capsule is added.
  engine::CapsuleCollider* cachedCapsuleCollider();
  // Returns a new list of borrowed pointers on each call, so changing the list does not change
  // what the entity remembers.
  std::vector<engine::BonePhysics*> cachedBonePhysics();
  // Only reports the agent and never adds one, unlike cachedCapsuleCollider, so test the result
  // for null.
  engine::NavMeshAgent* navMeshAgent() const;
  void SetBonePhysicsEnabled(bool enabled);
  std::string GetAvatarName();

  // --- animation and avatar ---
  bool PlayAnimation(const std::string& animName, float normalizedTransitionDuration, int layer,
                     float normalizedTimeOffset, const KeyEventCallback& eventCallback);
  // The reference points at a string kept elsewhere. Copy it if the name is needed after another
  // animation may have started.
  const std::string& GetCurrentAnimName() const;
  void UnregisterAnimationEventCallback(const std::string& animName, const KeyEventCallback& eventCallback);
  bool IsAnimExist(int hashId, int layer) const;
  bool IsCurrentAnimation(const std::string& animName) const;
  // The speed is kept aside so that UnfreezeAnimator can restore it. Setting the animator's speed
  // to 0 by hand would lose that value.
  void FreezeAnimator();
  void UnfreezeAnimator();
  // Only notes two game times; Update does the freezing and thawing. At game time 10 with a delay
  // of 0.2 and a pause of 0.5 the animator freezes at 10.2 and thaws at 10.7, each on the first
  // frame that reaches the time.
  void PauseAnimator(float pauseDelay, float pauseTime);
  // Clears the pending pause as well as thawing the animator. UnfreezeAnimator alone would leave a
  // freeze that is still to come in place.
  void ResumeAnimator();
  void SetAnimationCullingMode(int mode);
  void SetAnimatorSpeed(float speed);
  // Static because the table of cross-fades belongs to the animation names and is shared by all
  // entities. Set it up once, not per entity.
  static void AddAnimationTransInfo(const std::string& fromAnim, const std::string& toAnim, float duration,
                                    float offset, bool isPercentage);
  bool ChangeBody(engine::SceneObject* newBody);
  bool ChangeHair(engine::SceneObject* newHair);
  void FreezeAllSubPartAnimator();
  void UnFreezeAllSubPartAnimator();
  // The name identifies the part later, in UnmountSubPart and for tinting, so keep it.
  // cacheBornMaterial also remembers the part's own materials, which lets the effects give them
  // back.
  bool MountSubPart(const std::string& subPartName, const std::string& mountPoint,
                    engine::SceneObject* subPart, bool cacheBornMaterial);
  // The part is handed back and not destroyed, so the caller decides what happens to it next.
  engine::SceneObject* UnmountSubPart(const std::string& subPartName, bool cacheBornMaterial);
  // For scripts, whose name may be nil (then nothing is unmounted).
  engine::SceneObject* UnmountSubPartByScript(const engine::MessageValue& subPartName,
                                              bool cacheBornMaterial);

  // --- material effects ---
  void HurtHighlight(float changeTime, float stayTime, float fresnelColorStrength, const Color& color,
                     engine::Material* material);
  // Pass no material to use the shared one from SetDefaultDissolveMaterial. The other effects fall
  // back in the same way to the default of their own kind, so set the defaults before the first
  // effect.
  void Dissolve(float dissolveTime, float dissolveThickness, const Color& dissolveColor,
                float dissolveColorStrength, engine::Material* material);
  void Frost(engine::Material* material);
  void ChangeFixedLighting(engine::Material* material, engine::Material* normalMapMaterial);
  void ChangeHiding(float mainTexStrength, float fresnelStrength, float alpha, engine::Material* material,
                    engine::Material* normalMapMaterial);
  // Takes the weapon's object itself instead of a part name, and unlike ChangeHiding it has no
  // second material for normal-mapped surfaces.
  void ChangeWeaponHiding(engine::SceneObject* weapon, float mainTexStrength, float fresnelStrength,
                          float alpha, engine::Material* material);
  // Ends what ChangeHiding began, over time; the shared fade-out callback then reports the
  // entity's uid. ResetToBornMaterials is the way to drop the look without a fade.
  void HidingFadeOut(float fadeOutTime);
  void ChangeFlashMat(float mainTexStrength, float minColorStrength, float maxColorStrength, float speed,
                      const Color& color, engine::Material* material);
  void FlashFadeOut(float fadeoutTime);
  void ChangeColor(const Color& colorR, const Color& colorG, const Color& colorB, const std::string& name);
  void ResetToBornMaterials();
  // The name is the key under which the materials are remembered, and UnCacheBornMaterial must be
  // given the same one. Forget a part when it leaves the entity, so that no entry stays for a
  // renderer that is gone.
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
  // Like LinkTarget, it reports through lastLinkGo the object that sat at the mount point before,
  // which the caller then has to deal with.
  bool LinkTargetSlave(EntityBehavior* rider, const std::string& subPartName, const std::string& mountPoint,
                       const std::string& idleAnimName, const std::string& runAnimName,
                       engine::SceneObject*& lastLinkGo);
  // Every call hands the carrier over as *this, so EntityLinks is told whose riders it works on
  // instead of finding out by itself.
  void UnlinkTarget() { m_Links.UnlinkTarget(*this); }
  // The rider is named by uid and not by pointer, so a script can put it down without holding its
  // EntityBehavior. The uid must equal the rider's Uid field.
  void UnLinkTargetSlave(double uid) { m_Links.UnLinkTargetSlave(*this, uid); }
  EntityBehavior* GetLinkTarget() const { return m_Links.mainRider(); }
  void PlayLinksIdle() { m_Links.PlayLinksIdle(); }
  void PlayLinksRun() { m_Links.PlayLinksRun(); }
  // Called on the rider and moves just that one, whereas PlayLinksIdle is called on the carrier
  // and goes through all its riders.
  void PlayStateLinkIdle();
  void PlayStateLinkRun();
  // Part of the small step that runs each frame; it keeps the links in order when a rider changes
  // without being unlinked first.
  void CheckLinkTarget() { m_Links.CheckLinkTarget(*this); }
  const EntityLinks& links() const { return m_Links; }

  // --- clip events ---
  void key(const std::string& eventName);
  // The clip event names are the names of these methods, which is why they are in lower case.
  // Renaming one would cut it off from the clips that call it.
  void sound2d(const std::string& soundName);
  void sound3d(const std::string& soundName);
  void footstep(const std::string& unused);

  // The companions, for the other entity classes.
  EntityStateMachine* stateMachine() const;
  // These getters may return null and suit callers that can go on without the companion. The
  // Require versions below raise an error instead and so can return a reference.
  EntityAnimation* animation() const;
  EntityAvatar* avatar() const;
  EntityMaterial* material() const;
  EntityStateMachine& RequireStateMachine() const;
  EntityAnimation& RequireAnimation() const;
  EntityAvatar& RequireAvatar() const;

  // Clears the type bits, so a pooled entity does not keep the type of its last use. Set IsHero,
  // IsPlayer and the like after enabling, not before.
  void OnEnable() override;
  // Keep this light, as it runs every frame for each entity. The pause set by PauseAnimator
  // advances only here, so it stands still while the component is disabled.
  void Update() override;

  float m_Speed = 6;                // units per second
  float m_SpeedRate = 1;            // read by the steerable skills
  float turnSpeed = 900;            // degrees per second
  float m_GuardAfterSkillTime = 0;  // game time until which the guard pose holds
  bool m_IsInFight = false;
  // In degrees, like the other headings. It is a record of where navigation last steered, so
  // writing it does not turn the entity.
  float m_TargetAngle = 0;
  float m_PauseAnimatorTime = 0;        // game time at which the animator freezes; 0 = none pending
  float m_PauseAnimatorResumeTime = 0;  // game time at which it thaws; 0 = none
  // The IsX getters each test one bit of this sum. Through the setters bits can only be added: a
  // pet (8) marked as a player becomes 10.
  int m_EntityType = 0;
  // A double, the number type scripts use. It holds whole ids exactly up to 2^53, about 9 * 10^15.
  // It is 0 until a script sets it, so a callback fired earlier would carry uid 0.
  double Uid = 0;
  // Starts as true, so an entity that never gets the visibility relay counts as visible.
  bool m_isVisiable = true;
  int stateDescIntNum = 0;

  // Takes any describing object through auto, which makes it a template: its body must be in this
  // header and is compiled only where it is used.
  static void Describe(auto& type);

 private:
  // False is deliberately without effect here: the bits only add up, and enabling the component is
  // what clears them. So changing a player (2) into a monster needs a fresh enable, as
  // SetIsMonster(true) alone gives 2 | 4 = 6.
  void SetTypeBits(bool value, int bits) {
    if (value) m_EntityType |= bits;
  }
  // Looks before it adds, which is what lets the Init and Add methods be called twice without
  // giving the entity a second companion of the same kind.
  template <class T>
  T* FindOrAdd();
  Vector3 PositionOfTransform() const;
  void Pause();

  // Handles and not owning pointers: the companions are components of the scene object, which can
  // be destroyed without this class taking part. Check the handle before each use.
  engine::Handle<EntityStateMachine> m_EntityStateMachine;
  engine::Handle<EntityAnimation> m_EntityAnimation;
  engine::Handle<EntityAvatar> m_EntityAvatar;
  engine::Handle<EntityMaterial> m_EntityMaterial;
  engine::Handle<EntityVisiable> m_EntityVisiable;
  engine::Handle<EntityAnimatorCallback> m_EntityAnimatorCallback;
  engine::Handle<engine::CapsuleCollider> m_CapsuleCollider;
  std::vector<engine::Handle<engine::BonePhysics>> m_BonePhysics;
  // Needed beside the list because an empty list has two meanings, not searched yet and searched
  // without finding anything. The flag keeps the second case from searching again on each call.
  bool m_BonePhysicsFound = false;
  engine::Handle<engine::Animator> m_Animator;
  // Same idea as m_BonePhysicsFound: an empty m_Animator handle alone would not show whether a
  // search has been made.
  bool m_AnimatorSearched = false;
  engine::Handle<engine::NavMeshAgent> m_NavMeshAgent;
  engine::Handle<engine::Transform> m_Transform;
  // The riders this entity carries. What it does as a rider itself is the business of its LINK
  // state, reached through GetStateLink.
  EntityLinks m_Links;
};

// One of the static callbacks as a script property of the class.
template <auto Field>
struct EntityCallbackSlot {
  using Value = std::remove_cvref_t<decltype(std::declval<EntityCallbacks&>().*Field)>;
  // Returns a copy, so a caller holding the old callback is not disturbed when a script sets a new
  // one.
  static Value Get() { return Callbacks().*Field; }
  // There is one slot for the whole game, so setting it replaces the earlier callback for every
  // entity. A script that wants several listeners must spread the call itself.
  static void Set(Value value) { Callbacks().*Field = std::move(value); }
};

// Field is a template argument because the property takes plain functions, which cannot capture
// anything. Each callback member thus gets its own Get and Set pair, and the type of describer is
// deduced from the call.
template <auto Field>
void DescribeCallback(auto& type, std::string_view name, engine::MemberText text) {
  type.StaticProperty(name, &EntityCallbackSlot<Field>::Get, &EntityCallbackSlot<Field>::Set, text);
}

// The names in quotes are what scripts use, so they must stay when a C++ member is renamed. Says
// takes one text for fields, properties and callbacks, and two for methods: the argument names,
// then the meaning.
void EntityBehavior::Describe(auto& type) {
  using E = EntityBehavior;
  using C = EntityCallbacks;
  type.Named("EntityBehavior");
  type.Base(engine::of<engine::Component>);
  type.Constant("ENTITY_TYPE_KING", ENTITY_TYPE_KING, engine::Says("the local hero's type bit"));
  type.Constant("ENTITY_TYPE_PLAYER", ENTITY_TYPE_PLAYER, engine::Says("a player's type bit"));
  type.Constant("ENTITY_TYPE_MONSTER", ENTITY_TYPE_MONSTER, engine::Says("a monster's type bit"));
  type.Constant("ENTITY_TYPE_PET", ENTITY_TYPE_PET, engine::Says("a pet's type bit"));
  type.Constant("ENTITY_TYPE_UI_MODEL", ENTITY_TYPE_UI_MODEL,
                engine::Says("the type bit of a model shown in the UI"));
  type.Constant("GUARD_AFTER_SKILL_TIME", GUARD_AFTER_SKILL_TIME,
                engine::Says("the seconds an entity keeps its guard pose after a skill"));
  // A plain field, written without any hook, so nothing is told of a changed id. Set it before the
  // entity can fire callbacks.
  type.Field("Uid", &E::Uid,
             engine::Says("the entity's id, set by the scripts and passed first to every callback"));
  type.Field("m_isVisiable", &E::m_isVisiable, engine::Says("whether a camera draws the entity"));
  // Writing this field changes the number alone. The property Speed below goes through SetSpeed
  // and also updates the navigation agent, so it is the one to use on an entity that navigates.
  type.Field("m_Speed", &E::m_Speed, engine::Says("move speed in units per second (6)"));
  type.Field("turnSpeed", &E::turnSpeed, engine::Says("turn speed in degrees per second (900)"));
  type.Field("stateDescIntNum", &E::stateDescIntNum,
             engine::Says("an integer for the scripts; the client never touches it"));
  // The unary plus turns the lambda into a plain function pointer, which works because it captures
  // nothing. The mask is shared, so the property is static and not tied to one entity.
  type.StaticProperty(
      "COLLIDER_LAYS_KING", +[] { return Callbacks().colliderLaysKing; },
      +[](int mask) { Callbacks().colliderLaysKing = mask; },
      engine::Says(
          "the layers the hero's moving skills collide with (\"Monster\", \"Player\", \"Boss\" unless set)"));
  // The default differs from the hero's by "King": the skills of others can run into the hero, but
  // the hero's own mask leaves that layer out.
  type.StaticProperty(
      "COLLIDER_LAYS_OTHER", +[] { return Callbacks().colliderLaysOther; },
      +[](int mask) { Callbacks().colliderLaysOther = mask; },
      engine::Says("the layers other entities' moving skills collide with (those and \"King\" unless set)"));
  // Assigning false is accepted but has no effect. After IsHero = true, IsPlayer reads true as
  // well and cannot be taken back alone.
  type.Property("IsHero", &E::IsHero, &E::SetIsHero,
                engine::Says("the local hero's bit; setting true also sets IsPlayer; only enabling the "
                             "component clears the bits"));
  type.Property("IsPlayer", &E::IsPlayer, &E::SetIsPlayer,
                engine::Says("a player's bit; the navigation callbacks fire only for players"));
  type.Property("IsMonster", &E::IsMonster, &E::SetIsMonster,
                engine::Says("a monster's bit, for the scripts"));
  type.Property("IsPet", &E::IsPet, &E::SetIsPet, engine::Says("a pet's bit, for the scripts"));
  type.Property("IsUIModel", &E::IsUIModel, &E::SetIsUIModel,
                engine::Says("the bit of a model shown in the UI: skills need no position"));
  type.Property("Speed", &E::Speed, &E::SetSpeed,
                engine::Says("move speed in units per second; also the navigation agent's"));
  type.Property("SpeedRate", &E::SpeedRate, &E::SetSpeedRate,
                engine::Says("the factor that free-move skills apply to the speed"));
  type.Property("TargetAngle", &E::TargetAngle, &E::SetTargetAngle,
                engine::Says("the last steering angle of the navigation state"));
  type.Property("CollideLayers", &E::CollideLayers,
                engine::Says("the layers this entity's moving skills collide with"));
  // This and the three properties after it have no setter, so scripts can only read them.
  type.Property("cachedAnimator", &E::cachedAnimator, engine::Says("the animator on the entity"));
  // Reading this property may add a capsule to the entity, so do not use it as a test for whether
  // there is one.
  type.Property("cachedCapsuleCollider", &E::cachedCapsuleCollider,
                engine::Says("the entity's capsule collider, added when missing"));
  type.Property("cachedBonePhysics", &E::cachedBonePhysics,
                engine::Says("the bone-physics components below the entity"));
  type.Property("navMeshAgent", &E::navMeshAgent,
                engine::Says("the navigation agent, once AddNavmeshAgentComponent made it"));
  // The event "end" has two sources, the key event and the removal of the skill. A script must
  // therefore cope with hearing it for a skill that was broken off, and should not count on it
  // meaning completion.
  DescribeCallback<&C::onSkillKeyEventCallback>(
      type, "onSkillKeyEventCallback",
      engine::Says("function(uid, skillId, eventName): a skill starts (\"start\"), reaches a key event "
                   "(\"hj\", \"hit\", \"bs\", \"end\") or is removed (\"end\")"));
  // Starts and stops do not pair one to one: a path with one jump reports its beginning twice and
  // its end once. Do not count them against each other.
  DescribeCallback<&C::onBeginNavigationCallback>(
      type, "onBeginNavigationCallback",
      engine::Says("function(uid, angle): a player's navigation starts running, and again after each jump"));
  DescribeCallback<&C::onStopNavigationCallback>(type, "onStopNavigationCallback",
                                                 engine::Says("function(uid): a player's navigation ends"));
  DescribeCallback<&C::onBeginAutoJumpCallback>(
      type, "onBeginAutoJumpCallback",
      engine::Says(
          "function(uid, startPoint, landingPoint): a player's jump along a navigation link starts"));
  // With hasNext true another jump is about to follow, so a script can keep its jump pose instead
  // of going back to running for a moment.
  DescribeCallback<&C::onStopAutoJumpCallback>(
      type, "onStopAutoJumpCallback",
      engine::Says("function(uid, hasNext): the jump landed; hasNext when another link follows within 0.5"));
  DescribeCallback<&C::onStateStandStartCallback>(type, "onStateStandStartCallback",
                                                  engine::Says("function(uid): STAND starts"));
  DescribeCallback<&C::onStateStandEndCallback>(type, "onStateStandEndCallback",
                                                engine::Says("function(uid): STAND ends"));
  // Reported for the hero only, while the stop callback below is not limited to him. A script may
  // so hear a stop for an entity whose start it never heard.
  DescribeCallback<&C::onMoveGroundStartCallback>(
      type, "onMoveGroundStartCallback", engine::Says("function(uid, angle): the hero's MOVE_GROUND starts"));
  DescribeCallback<&C::onMoveGroundStopCallback>(type, "onMoveGroundStopCallback",
                                                 engine::Says("function(uid): MOVE_GROUND ends"));
  // Tied to the animation and not to the state: a death clip without an \"end\" key event never
  // fires it, so give cleanup that must happen another trigger.
  DescribeCallback<&C::onStateDeadEndCallback>(
      type, "onStateDeadEndCallback",
      engine::Says("function(uid): the death animation reaches its \"end\" key event"));
  DescribeCallback<&C::onFootstepCallback>(
      type, "onFootstepCallback",
      engine::Says(
          "function(uid, terrainTag): a \"footstep\" clip event of the hero or of what carries the hero"));
  // A collection that runs through reports in this order: loop start, loop end, then the end with
  // completed true. One that is interrupted reports completed false, and may do so without the
  // loop end.
  DescribeCallback<&C::onCollectLoopCallback>(
      type, "onCollectLoopCallback", engine::Says("function(uid): COLLECT's looping idle phase starts"));
  DescribeCallback<&C::onCollectLoopEndCallback>(
      type, "onCollectLoopEndCallback", engine::Says("function(uid): COLLECT's idle time has run out"));
  DescribeCallback<&C::onCollectEndCallback>(
      type, "onCollectEndCallback",
      engine::Says("function(uid, completed): COLLECT ends; completed when its animation reached \"end\""));
  // The uid is the rider's and not the carrier's.
  DescribeCallback<&C::onUnlinkCallback>(type, "onUnlinkCallback",
                                         engine::Says("function(uid): LINK ends on a rider"));
  DescribeCallback<&C::onGuardToIdleCallback>(
      type, "onGuardToIdleCallback",
      engine::Says(
          "function(uid): the entity leaves its guard pose for \"off_battle_idle\" or \"off_battle_run\""));

  // Only what is missing gets made, so calling it again on a reused entity is harmless and
  // restores what RemoveAllComponents took away.
  type.Method("InitAllComponent", &E::InitAllComponent,
              engine::Says(
                  "", "makes the state machine, animation, avatar and material companions that are missing"));
  type.Method("InitEntityMaterialComp", &E::InitEntityMaterialComp,
              engine::Says("", "makes the material companion when missing"));
  type.Method("InitVisiableComponent", &E::InitVisiableComponent,
              engine::Says("",
                           "puts the visibility relay on the first active renderer; without one the entity "
                           "reads as not visible"));
  type.Method("AddAnimatorCallbackComponent", &E::AddAnimatorCallbackComponent,
              engine::Says("", "adds the root-motion relay; call it after InitAllComponent"));
  type.Method("AddNavmeshAgentComponent", &E::AddNavmeshAgentComponent,
              engine::Says("", "adds the navigation agent that the move and navigation states steer"));
  type.Method("RemoveAllComponents", &E::RemoveAllComponents,
              engine::Says("", "destroys the companions and the agent at once"));
  type.Method(
      "IsPlayerCompsAllInited", &E::IsPlayerCompsAllInited,
      engine::Says("", "true when the state machine, animation, avatar and material companions exist"));

  // The default lets a script leave out the parameter list for states that need none. A result of
  // -2 is not a failure: the request waits and may start later.
  type.Method("SetState", &E::SetState, engine::Defaults(StateParams{}),
              engine::Says("stateIndex, params",
                           "asks for a state with its parameter list; queued when it must wait (-2)"));
  type.Method("SendState", &E::SendState, engine::Defaults(StateParams{}),
              engine::Says("stateIndex, params", "asks for a state at once, without the queue"));
  type.Method("DelState", &E::DelState,
              engine::Says("stateIndex", "ends a state and drops its queued requests"));
  type.Method("StateStand", &E::StateStand, engine::Says("", "asks for STAND (0)"));
  type.Method("StateDead", &E::StateDead,
              engine::Says("deadType, angle, speedXZ, distance, high, animOffset",
                           "asks for DEAD (1), with the fall's kind, heading, speed, distance and height"));
  // Animation names may be absent: nil reads as no name, as "" does.
  using Name = const std::optional<std::string>&;
  // StateSkilling takes a string reference, which cannot hold nil, so a small function stands in
  // and turns a missing name into \"\". The other wrapped methods below do it for the same reason.
  type.Method(
      "StateSkilling",
      +[](E& e, int id, int module, Name anim) { return e.StateSkilling(id, module, anim.value_or("")); },
      engine::Says("skillId, skillModule, animName",
                   "asks for SKILLING (2) with the skill and its animation"));
  type.Method(
      "StateSkilling3rd",
      +[](E& e, int id, int module, Name anim, float x, float z) {
        return e.StateSkilling3rd(id, module, anim.value_or(""), x, z);
      },
      engine::Says("skillId, skillModule, animName, x, z",
                   "asks for SKILLING (2) at the point (x, 0, z), for entities the server moves"));
  type.Method("StateHit", &E::StateHit, engine::Says("angle", "asks for HIT (3) in place, facing angle"));
  type.Method(
      "StateHitBack", &E::StateHitBack,
      engine::Says("endX, endZ, speed, angle", "asks for HIT (3) knocked back to (endX, endZ) at speed"));
  type.Method("StateMoveGroundHero", &E::StateMoveGroundHero,
              engine::Says("angle", "asks for MOVE_GROUND (4) steered by the hero's joystick"));
  type.Method("StateMoveGround3rd", &E::StateMoveGround3rd,
              engine::Says("targetPos, angle",
                           "asks for MOVE_GROUND (4) toward a point, for entities the server moves"));
  type.Method("StateNavigation", &E::StateNavigation,
              engine::Says("targetPos", "asks for NAVIGATION (5): walk the navigation mesh to the point"));
  type.Method(
      "StateDazed", +[](E& e, Name anim) { return e.StateDazed(anim.value_or("")); },
      engine::Says("animName", "asks for DAZED (6) playing the animation; -1 during a navigation jump"));
  type.Method(
      "StateLink",
      +[](E& e, Name idle, Name run) { return e.StateLink(idle.value_or(""), run.value_or("")); },
      engine::Says("idleAnimName, runAnimName", "asks for LINK (7), riding with those animations"));
  type.Method("StateFreeze", &E::StateFreeze,
              engine::Says("", "asks for FREEZE (8); -1 during a navigation jump"));
  type.Method(
      "StateFear",
      +[](E& e, Name stand, Name run) { return e.StateFear(stand.value_or(""), run.value_or("")); },
      engine::Says("standAnim, runAnim",
                   "asks for FEAR (9) with those animations; -1 during a navigation jump"));
  type.Method("StatePull", &E::StatePull,
              engine::Says("x, z, speed, angle",
                           "pulls the entity to (x, z) at once (PULL, 10); -1 during a navigation jump"));
  type.Method("StateRoot", &E::StateRoot,
              engine::Says("", "asks for ROOT (11); -1 during a navigation jump"));
  // The default covers just the last argument: StateCollect(3) idles for 3 seconds with no
  // animation name, but idleTime must be given.
  type.Method(
      "StateCollect", +[](E& e, float idle, Name anim) { return e.StateCollect(idle, anim.value_or("")); },
      engine::Defaults(std::optional<std::string>()),
      engine::Says("idleTime, animName",
                   "asks for COLLECT (12): idle for idleTime seconds, then the animation"));
  // Only cb may be left out. The two names accept nil but still need their places, as the callback
  // is found by position.
  type.Method(
      "StateCustom",
      +[](E& e, Name state, Name anim, const CustomStateCallback& cb) {
        return e.StateCustom(state.value_or(""), anim.value_or(""), cb);
      },
      engine::Defaults(CustomStateCallback{}),
      engine::Says("stateName, animName, cb",
                   "asks for CUSTOM (13) playing animName; cb(stateName, eventName) hears its key events"));

  type.Method("IsState", &E::IsState, engine::Says("i", "true while state i runs"));
  type.Method("IsLastState", &E::IsLastState,
              engine::Says("i", "true when state i ran before the last change"));
  type.Method("IsNextState", &E::IsNextState, engine::Says("i", "true when state i comes next"));
  type.Method("IsStateSkilling", &E::IsStateSkilling, engine::Says("", "true while SKILLING runs"));
  type.Method("IsStateHit", &E::IsStateHit, engine::Says("", "true while HIT runs"));
  type.Method("IsStateDazed", &E::IsStateDazed, engine::Says("", "true while DAZED runs"));
  type.Method("IsStateLink", &E::IsStateLink, engine::Says("", "true while LINK runs"));
  type.Method("IsStateFreeze", &E::IsStateFreeze, engine::Says("", "true while FREEZE runs"));
  type.Method("IsStateFear", &E::IsStateFear, engine::Says("", "true while FEAR runs"));
  type.Method("IsStatePull", &E::IsStatePull, engine::Says("", "true while PULL runs"));
  type.Method("IsStateRoot", &E::IsStateRoot, engine::Says("", "true while ROOT runs"));
  type.Method("CanBeState", &E::CanBeState,
              engine::Says("i", "true when state i would start now, neither refused nor delayed"));
  type.Method("ResetAllStates", &E::ResetAllStates,
              engine::Says("", "ends every state, empties the queue, then asks for STAND"));
  // Scripts get the shared version under the short name. Holding it keeps the Skill object alive
  // after SKILLING ends, so a held skill is not necessarily the running one.
  type.Method("GetActiveSkill", &E::GetActiveSkillShared,
              engine::Says("", "the skill that SKILLING runs, or nil"));
  type.Method("IsSkillUnbreakable", &E::IsSkillUnbreakable,
              engine::Says("", "true when the running skill cannot be broken"));
  type.Method("CanUseSkill", &E::CanUseSkill, engine::Says("", "true when a skill may start now"));
  type.Method("IsInSkillUnbreak", &E::IsInSkillUnbreak,
              engine::Says("", "true when no unbreakable skill runs and no navigation jump"));
  type.Method("SetSkillParamFloat", &E::SetSkillParamFloat,
              engine::Says("index, value", "stores a number in SKILLING's parameter slot 0 to 3"));
  type.Method("GetStateMachineParam", &E::GetStateMachineParam,
              engine::Says("state, index", "a state's stored parameter slot (0 to 3)"));
  type.Method(
      "SynSkillPos", &E::SynSkillPos,
      engine::Says("pos, angle, type",
                   "places the entity as the server says, through the running skill when there is one"));
  type.Method(
      "UpdateMoveGroundSyncInfo", &E::UpdateMoveGroundSyncInfo,
      engine::Says("syncType, targetPos, angle",
                   "places or steers the entity as the server says, through MOVE_GROUND when it runs"));
  type.Method("StateCollectEnd", &E::StateCollectEnd, engine::Says("", "ends COLLECT's idle phase"));
  type.Method("GetStateLink", &E::GetStateLink, engine::Says("", "the LINK state's handler"));
  type.Method("GetStateSkilling", &E::GetStateSkilling, engine::Says("", "the SKILLING state's handler"));
  type.Method("IsInFight", &E::IsInFight,
              engine::Says("", "true while the fight flag is set, which picks guard animations"));
  type.Method("StartFight", &E::StartFight, engine::Says("", "sets the fight flag"));
  type.Method("StopFight", &E::StopFight, engine::Says("", "clears the fight flag"));
  type.Method("GetGuardAfterSkillTime", &E::GetGuardAfterSkillTime,
              engine::Says("", "the game time until which the guard pose stays"));
  type.Method("SetGuardAfterSkill", &E::SetGuardAfterSkill,
              engine::Says("time", "sets the game time until which the guard pose stays"));

  type.Method("OnJoystickMove", &E::OnJoystickMove,
              engine::Says("angle", "hands a joystick heading to the running states"));
  type.Method("OnJoystickRelease", &E::OnJoystickRelease,
              engine::Says("", "tells the running states that the joystick was let go"));
  // Since y 0 stands for \"use the ground\", a target that really lies at height 0 is moved to the
  // ground's height too.
  type.Method("OnMoveToPoint", &E::OnMoveToPoint,
              engine::Says("x, y, z",
                           "hands a target point to the running states (y 0: the ground's height); navigates "
                           "there when no state runs"));
  type.Method("SetNavigationJumpParams", &E::SetNavigationJumpParams,
              engine::Says("jumpHigh, jumpTime",
                           "the height and seconds of navigation jumps, while NAVIGATION runs"));
  type.Method("IsNavigationJumping", &E::IsNavigationJumping,
              engine::Says("", "true while a navigation jump is under way"));
  type.Method(
      "UpdateNavmeshJump3rd", &E::UpdateNavmeshJump3rd,
      engine::Says("endPos", "makes an entity the server moves jump along a navigation link to endPos"));

  // SetPosition is virtual, and a call through a member pointer still picks the override, so
  // scripts reach a subclass's own version.
  type.Method("SetPosition", &E::SetPosition,
              engine::Says("pos, fixY", "sets the world position, on the ground when fixY"));
  type.Method("DisableNavmeshAgentAndSetPosition", &E::DisableNavmeshAgentAndSetPosition,
              engine::Says("pos, fixY", "the same with the navigation agent off meanwhile"));
  type.Method("SetAngle", &E::SetAngle, engine::Says("angle", "turns the entity to heading angle, upright"));
  type.Method("GetAngle", &E::GetAngle, engine::Says("", "the entity's heading in degrees"));
  type.Method("GetPosition", &E::GetPosition, engine::Says("", "the world position"));
  type.Method("GetPositionX", &E::GetPositionX, engine::Says("", "the world x"));
  type.Method("GetPositionY", &E::GetPositionY, engine::Says("", "the world y"));
  type.Method("GetPositionZ", &E::GetPositionZ, engine::Says("", "the world z"));
  // The three reference parameters are outputs: a script passes nothing and receives x, y and z as
  // results.
  type.Method("GetPositionXYZ", &E::GetPositionXYZ, engine::Says("", "the world position as three numbers"));
  type.Method("GetForward", &E::GetForward, engine::Says("", "the forward axis"));
  type.Method("GetTransform", &E::GetTransform, engine::Says("", "the entity's transform"));
  type.Method("LookAt", &E::LookAt, engine::Says("target", "faces the target, upright"));
  type.Method("LookAtPosition", &E::LookAtPosition, engine::Says("x, z", "faces the point, upright"));
  type.Method(
      "TurnTowardAngle", &E::TurnTowardAngle,
      engine::Says("targetAngle", "turns toward the heading by at most turnSpeed times this frame's time"));
  type.Method("TurnTowardAngleByTurnSpeed", &E::TurnTowardAngleByTurnSpeed,
              engine::Says("targetAngle, speed", "the same at the given speed in degrees per second"));
  type.Method(
      "FixEndPos", &E::FixEndPos,
      engine::Says("endPos", "the end point on the ground, or where a straight walk to it is blocked"));
  type.Method("NavmeshAgentMove", &E::NavmeshAgentMove,
              engine::Says("angle, speed", "moves the navigation agent this frame's step along the heading"));
  type.Method("CheckNavMeshAgentValid", &E::CheckNavMeshAgentValid,
              engine::Says("", "true when the agent exists, is on and stands on the navigation mesh"));
  type.Method("IsNavmeshAgentStopped", &E::IsNavmeshAgentStopped,
              engine::Says("", "the agent's stopped flag; true without a valid agent"));
  type.Method("SetNavmeshAgentStopped", &E::SetNavmeshAgentStopped,
              engine::Says("stopped", "sets the agent's stopped flag"));
  // The fallbacks of 2 for the height and 0.5 for the radius describe an upright figure of
  // ordinary size, so callers need no special case for zero.
  type.Method("GetHeight", &E::GetHeight,
              engine::Says("", "the capsule's height times the scale; 2 without a capsule"));
  type.Method("GetRadius", &E::GetRadius,
              engine::Says("", "the capsule's radius times the scale; 0.5 without a capsule"));
  type.Method("SetCapsuleColliderRadiu", &E::SetCapsuleColliderRadiu,
              engine::Says("radius", "sets the capsule's radius"));
  type.Method("GetMoveSpeed", &E::GetMoveSpeed, engine::Says("", "the move speed"));
  type.Method("SetTurnSpeed", &E::SetTurnSpeed,
              engine::Says("value", "sets the turn speed in degrees per second"));
  type.Method("SetActive", &E::SetActive,
              engine::Says("active", "activates or deactivates the entity's object"));
  type.Method("SetTimeScale", &E::SetTimeScale,
              engine::Says("timeScale", "sets the game's global time scale"));
  type.Method("SetBonePhysicsEnabled", &E::SetBonePhysicsEnabled,
              engine::Says("enabled", "switches the bone physics below the entity"));
  type.Method("GetAvatarName", &E::GetAvatarName, engine::Says("", "the animator's avatar name, or \"\""));

  // With the defaults PlayAnimation(\"run\") fades over 0.1 on layer 0 from the clip's start, with
  // no callback. A nil name becomes \"\". Unlike the state requests it answers false instead of
  // raising an error when the companion is missing.
  type.Method(
      "PlayAnimation",
      +[](E& e, Name anim, float duration, int layer, float offset, const KeyEventCallback& callback) {
        return e.PlayAnimation(anim.value_or(""), duration, layer, offset, callback);
      },
      engine::Defaults(0.1f, 0, 0.0f, KeyEventCallback{}),
      engine::Says("animName, duration, layer, offset, eventCallback",
                   "cross-fades to the animator state; eventCallback(entity, eventName) hears its \"key\" "
                   "events; false without the animation companion"));
  type.Method("GetCurrentAnimName", &E::GetCurrentAnimName, engine::Says("", "the animation playing now"));
  type.Method("UnregisterAnimationEventCallback", &E::UnregisterAnimationEventCallback,
              engine::Says("animName, eventCallback", "drops an animation's key-event callback"));
  type.Method("IsAnimExist", &E::IsAnimExist, engine::Defaults(0),
              engine::Says("hashId, layer", "true when the animator has the state"));
  type.Method("IsCurrentAnimation", &E::IsCurrentAnimation,
              engine::Says("animName", "true when that animation plays now"));
  type.Method("FreezeAnimator", &E::FreezeAnimator,
              engine::Says("", "stops the animator, keeping its speed for later"));
  type.Method("UnfreezeAnimator", &E::UnfreezeAnimator,
              engine::Says("", "lets the animator run again at its speed"));
  type.Method("PauseAnimator", &E::PauseAnimator,
              engine::Says("pauseDelay, pauseTime",
                           "freezes the animator pauseDelay seconds from now for pauseTime seconds"));
  type.Method("ResumeAnimator", &E::ResumeAnimator,
              engine::Says("", "cancels the pause and unfreezes the animator"));
  type.Method("SetAnimationCullingMode", &E::SetAnimationCullingMode,
              engine::Says("mode", "sets when the animator runs while unseen"));
  type.Method("SetAnimatorSpeed", &E::SetAnimatorSpeed,
              engine::Says("speed", "sets the animator's speed directly"));
  type.Static("AddAnimationTransInfo", &E::AddAnimationTransInfo,
              engine::Says("fromAnim, toAnim, duration, offset, isPercentage",
                           "sets the cross-fade between two animations, for every entity"));
  type.Method("ChangeBody", &E::ChangeBody,
              engine::Says("newBody", "swaps the body model onto the skeleton"));
  type.Method("ChangeHair", &E::ChangeHair,
              engine::Says("newHair", "swaps the hair model onto the skeleton"));
  type.Method("FreezeAllSubPartAnimator", &E::FreezeAllSubPartAnimator,
              engine::Says("", "stops the animators of mounted parts"));
  type.Method("UnFreezeAllSubPartAnimator", &E::UnFreezeAllSubPartAnimator,
              engine::Says("", "lets them run again"));
  type.Method("MountSubPart", &E::MountSubPart,
              engine::Says("subPartName, mountPoint, subPart, cacheBornMaterial",
                           "mounts a part (a weapon, say) at a mount point"));
  // Registered with the script variant because a nil name must mean \"nothing to unmount\", which
  // a plain string could not express.
  type.Method("UnmountSubPart", &E::UnmountSubPartByScript,
              engine::Says("subPartName, cacheBornMaterial",
                           "unmounts the named part and gives it back; nil for a nil name"));

  // stayTime is counted from the end and lies within changeTime: with 0.5 and 0.2 the entity
  // shines at full strength for 0.3 seconds, then fades during the last 0.2.
  type.Method("HurtHighlight", &E::HurtHighlight,
              engine::Says("changeTime, stayTime, fresnelColorStrength, color, material",
                           "lights the entity up for changeTime seconds, fading over the last stayTime"));
  type.Method("Dissolve", &E::Dissolve,
              engine::Says("dissolveTime, dissolveThickness, dissolveColor, dissolveColorStrength, material",
                           "burns the entity away over dissolveTime seconds"));
  type.Method("Frost", &E::Frost, engine::Says("material", "shows the entity frozen"));
  type.Method("ChangeFixedLighting", &E::ChangeFixedLighting,
              engine::Says("material, normalMapMaterial", "lights the entity with fixed lighting"));
  type.Method("ChangeHiding", &E::ChangeHiding,
              engine::Says("mainTexStrength, fresnelStrength, alpha, material, normalMapMaterial",
                           "makes the entity see-through"));
  type.Method("ChangeWeaponHiding", &E::ChangeWeaponHiding,
              engine::Says("weapon, mainTexStrength, fresnelStrength, alpha, material",
                           "makes a weapon see-through"));
  type.Method("HidingFadeOut", &E::HidingFadeOut,
              engine::Says("fadeOutTime", "fades the see-through look out over fadeOutTime seconds"));
  type.Method("ChangeFlashMat", &E::ChangeFlashMat,
              engine::Says("mainTexStrength, minColorStrength, maxColorStrength, speed, color, material",
                           "makes the entity flash between two strengths"));
  type.Method("FlashFadeOut", &E::FlashFadeOut, engine::Says("fadeoutTime", "fades the flashing out"));
  type.Method("ChangeColor", &E::ChangeColor,
              engine::Says("colorR, colorG, colorB, name", "tints the named part"));
  type.Method("ResetToBornMaterials", &E::ResetToBornMaterials,
              engine::Says("", "gives every part its own materials back"));
  type.Method("CacheBornMaterial", &E::CacheBornMaterial,
              engine::Says("name, renderer", "remembers a part's own materials, for the effects to restore"));
  type.Method("UnCacheBornMaterial", &E::UnCacheBornMaterial,
              engine::Says("name", "forgets a part's materials"));
  type.Static("SetHurtHightlightCompletedCallback", &E::SetHurtHightlightCompletedCallback,
              engine::Says("callback", "callback(uid) when a hurt highlight ends, for every entity"));
  type.Static("SetDissolveCompletedCallback", &E::SetDissolveCompletedCallback,
              engine::Says("callback", "callback(uid) when a dissolve ends"));
  type.Static("SetHidingFadeoutCompletedCallback", &E::SetHidingFadeoutCompletedCallback,
              engine::Says("callback", "callback(uid) when a see-through fade-out ends"));
  type.Static("SetFlashingFadeoutCompletedCallback", &E::SetFlashingFadeoutCompletedCallback,
              engine::Says("callback", "callback(uid) when a flash fade-out ends"));
  type.Static("SetDefaultHurtHighlightMaterial", &E::SetDefaultHurtHighlightMaterial,
              engine::Says("material", "the material of hurt highlights given none"));
  type.Static("SetDefaultDissolveMaterial", &E::SetDefaultDissolveMaterial,
              engine::Says("material", "the material of dissolves given none"));
  type.Static("SetDefaultFrostMaterial", &E::SetDefaultFrostMaterial,
              engine::Says("material", "the material of frost given none"));
  type.Static("SetDefaultHidingMaterial", &E::SetDefaultHidingMaterial,
              engine::Says("material, normalMapMaterial", "the see-through materials given none"));
  type.Static("SetDefaultFixedLightingMaterial", &E::SetDefaultFixedLightingMaterial,
              engine::Says("material, normalMapMaterial", "the fixed-lighting materials given none"));
  type.Static("SetDefaultFlashMaterial", &E::SetDefaultFlashMaterial,
              engine::Says("material", "the material of flashing given none"));

  // The C++ parameter lastLinkGo is an output, so it is absent from the argument names and comes
  // back as a second result after the boolean.
  type.Method("LinkTarget", &E::LinkTarget,
              engine::Says("rider, subPartName, mountPoint, idleAnimName, runAnimName",
                           "seats an entity as the main rider at the mount point; true on success, and the "
                           "object it replaced"));
  type.Method("LinkTargetSlave", &E::LinkTargetSlave,
              engine::Says("rider, subPartName, mountPoint, idleAnimName, runAnimName",
                           "seats an extra rider; true on success, and the object it replaced"));
  type.Method("UnlinkTarget", &E::UnlinkTarget, engine::Says("", "puts every rider down"));
  type.Method("UnLinkTargetSlave", &E::UnLinkTargetSlave,
              engine::Says("uid", "puts the extra rider with that uid down"));
  type.Method("GetLinkTarget", &E::GetLinkTarget, engine::Says("", "the main rider, or nil"));
  type.Method("PlayLinksIdle", &E::PlayLinksIdle, engine::Says("", "every rider plays its ride idle"));
  type.Method("PlayLinksRun", &E::PlayLinksRun, engine::Says("", "every rider plays its ride run"));
  type.Method("PlayStateLinkIdle", &E::PlayStateLinkIdle, engine::Says("", "this rider plays its ride idle"));
  type.Method("PlayStateLinkRun", &E::PlayStateLinkRun, engine::Says("", "this rider plays its ride run"));

  // This and the three methods below are registered because clips call them by name; a script
  // calling key itself would trigger the current animation's callback just as a clip does.
  type.Method(
      "key", &E::key,
      engine::Says("eventName", "a clip's \"key\" event, handed to the current animation's callback"));
  type.Method("sound2d", &E::sound2d,
              engine::Says("soundName", "a clip's \"sound2d\" event: plays the sound for the hero"));
  type.Method("sound3d", &E::sound3d,
              engine::Says("soundName", "a clip's \"sound3d\" event: plays the sound at the hero"));
  // The argument is only there because the clip event supplies one. The ground's tag is found at
  // the moment of the step and does not come from the clip.
  type.Method(
      "footstep", &E::footstep,
      engine::Says("unused", "a clip's \"footstep\" event: onFootstepCallback with the ground's tag"));
}

}  // namespace ormo::entity
