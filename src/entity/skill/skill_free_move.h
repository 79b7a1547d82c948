// The steerable casts: between the clip's "hj" and "bs" the local hero steers the caster with the joystick
// or a move-to-point request, through its navigation agent; other entities follow the server's positions.
// SkillFreeMove is one clip; SkillFreeMoveWhirlWind spins in three phases: a lead-in ("_pre"), a timed spin
// ("_idle") during which the caster can be steered, and a closing cast ("_cast").
#pragma once

#include "entity/skill/skill.h"

namespace ormo::entity {

class SkillFreeMoveBase : public Skill {
 public:
  using Skill::Skill;

  void Update() override;
  void Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnJoystickRelease() override;
  void OnMoveToPoint(const Vector3& targetPos) override;
  void UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) override;

  bool canMove() const { return m_CanMove; }

 protected:
  float Speed() const;
  bool Steerable() const;
  void StopAgent();
  void HeroUpdate();
  void FollowUpdate();

  float m_TargetAngle = -1;
  bool m_IsMovingByJoystick = false;
  bool m_CanMove = false;
  bool m_IsMovingByMoveToPoint = false;
  SyncInfo m_SyncInfo;
  // A caster that has had no server position yet stands where it is.
  bool m_IsArrived = true;
  int m_PredictStep = 0;
  float m_CfgMoveSpeed = 0;
};

class SkillFreeMove final : public SkillFreeMoveBase {
 public:
  using SkillFreeMoveBase::SkillFreeMoveBase;

  void Start() override;
  void OnKeyEvent(EntityBehavior* owner, std::string eventName) override;
};

class SkillFreeMoveWhirlWind final : public SkillFreeMoveBase {
 public:
  SkillFreeMoveWhirlWind(EntityBehavior* entityBehavior, int skillId, std::string animName);

  void Start() override;
  void Update() override;
  void PlayAnimation() override;
  void Destroy() override;

 private:
  void OnPreKey(EntityBehavior* owner, std::string eventName);
  void StartIdle();
  void StartCast();

  float m_EndLoopTime = 0;  // game time at which the spin ends
  std::string m_animNamePre, m_animNameIdle, m_animNameCast;
  bool m_StartIdle = false;
};

}  // namespace ormo::entity
