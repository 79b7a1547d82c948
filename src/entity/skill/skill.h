// Skill: the presentation of one cast: which animation plays, how the caster moves while it plays, when the
// cast may be broken, and which moments the scripts hear of. The skilling state makes one per cast from the
// request's module number, drives it every frame and destroys it when the state ends.
//
// A cast is paced by its clip's key events. The five main ones ("start", "hj", "hit", "bs", "end") are
// accepted once each and in order and reported through onSkillKeyEventCallback; the cast is unbreakable
// until "bs". Inputs that the request cannot carry come from the skilling state's parameter slots.
//
// A script callback may end the cast or start another: after each one a skill tests ended() and does
// nothing more once it is over. Skills are shared, so a key-event callback keeps its skill alive while it
// runs. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "entity/avatar/key_event_callback.h"

namespace ormo::engine {
class NavMeshAgent;
}  // namespace ormo::engine

namespace ormo::entity {

class StateSkillingNew;

class Skill : public std::enable_shared_from_this<Skill> {
 public:
  static constexpr int8_t SYNC_TYPE_MOVE = 0;
  static constexpr int8_t SYNC_TYPE_STOP = 1;
  static inline const std::string ANIM_FUNC_NAME = "key";
  static inline const std::string POINT_START = "start";
  static inline const std::string POINT_HJ = "hj";
  static inline const std::string POINT_HIT = "hit";
  static inline const std::string POINT_CS = "cs";
  static inline const std::string POINT_BS = "bs";
  static inline const std::string POINT_END = "end";
  static inline const std::string POINT_LAND = "land";
  static inline const std::string POINT_STOP_MOVE = "stop_move";
  static inline const std::string POINT_PRE_END = "pre_end";
  static inline const std::string POINT_LOOP_END = "loop_end";
  static inline const std::string SKILL_SUFFIX_PRE = "_pre";
  static inline const std::string SKILL_SUFFIX_IDLE = "_idle";
  static inline const std::string SKILL_SUFFIX_CAST = "_cast";

  struct SyncInfo {
    int8_t type = SYNC_TYPE_MOVE;
    Vector3 pos{0};
    float angle = 0;
    float speedRate = 1;
  };

  Skill(EntityBehavior* entityBehavior, int skillId, std::string animName);
  virtual ~Skill() = default;

  virtual void Start();
  virtual void Update() {}
  virtual void PlayAnimation();
  virtual void OnKeyEvent(EntityBehavior* owner, std::string eventName);
  virtual void Destroy();
  virtual bool IsSkillUnbreakable() const;
  virtual void HandleAnimEvent(const std::string& eventName);
  virtual void OnJoystickMove(float angle);
  virtual void OnJoystickRelease() {}
  virtual void OnMoveToPoint(const Vector3& targetPos);
  virtual void VelkAnimatorMove() {}
  virtual void UpdateSyncInfo(const Vector3& pos, float angle, int8_t type);

  bool IsEventValid(const std::string& eventName) const;
  bool IsEventHandled(const std::string& eventName) const;
  bool CanBreakByMoveGround() const;

  int skillId() const { return m_SkillID; }
  const std::string& animName() const { return m_AnimName; }
  // Destroyed: the cast is over and the skill does nothing more.
  bool ended() const { return m_Ended; }

  static void Describe(auto& type) { type.Named("Skill"); }

 protected:
  EntityBehavior& entity() const { return *m_EntityBehavior; }
  engine::NavMeshAgent* agent() const;
  bool RunsState(int state) const;
  float Now() const;
  float DeltaTime() const;
  // Reports the event to the scripts; false when the cast ended meanwhile.
  bool Report(const std::string& eventName);
  void Accept(const std::string& eventName);
  // Ends the skilling state, and with it this cast.
  void EndSkilling();
  // A parameter slot of the skilling state: 0 when unset.
  float Slot(int index) const;
  bool SlotSet(int index) const;
  KeyEventCallback KeyCallback() { return BindKeyEvent(shared_from_this(), &Skill::OnKeyEvent); }
  template <class Self>
  KeyEventCallback Bind(void (Self::*method)(EntityBehavior*, std::string)) {
    return BindKeyEvent(std::static_pointer_cast<Self>(shared_from_this()), method);
  }
  bool Play(const std::string& name, float fade, const KeyEventCallback& callback);

  int m_SkillID = 0;
  std::string m_AnimName;
  engine::Handle<EntityBehavior> m_EntityBehavior;
  std::weak_ptr<StateSkillingNew> m_State;
  std::vector<std::string> m_EventHandledSet;  // the events accepted so far
  bool m_IsRelease = false;
  bool m_Ended = false;
};

}  // namespace ormo::entity
