// SkillJumpHit: a leap to a target point, from the clip's "hj" event to its "stop_move" event, over the
// time between the two. A leap ignores server corrections.
#pragma once

#include "entity/skill/skill.h"

namespace ormo::entity {

class SkillJumpHit final : public Skill {
 public:
  static constexpr int SKILL_PARAM_TARGET_X = 0;
  static constexpr int SKILL_PARAM_TARGET_Z = 1;

  using Skill::Skill;

  void Start() override;
  void Update() override;
  void HandleAnimEvent(const std::string& eventName) override;
  void UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) override {
    (void)pos, (void)angle, (void)type;
  }

 private:
  float GetFlyTime() const;
  void Land();

  Vector3 m_MoveSpeed{0};  // per second
  Vector3 m_TargetPos{0};
  float m_FlyTime = 0;
  bool m_IsArrived = false;
  bool m_StartJump = false;
};

// SkillRush: a dash to a target point at a given speed, from "hj" to the arrival or "bs"; a server
// position becomes the new target, or the resting place once the dash is over.
class SkillRush final : public Skill {
 public:
  enum class ERushStage { Start = 1, Move = 2, Stop = 3 };

  using Skill::Skill;

  void Start() override;
  void Update() override;
  void HandleAnimEvent(const std::string& eventName) override;
  void UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) override;

 private:
  Vector3 m_TargetPos{0};
  float m_MoveSpeed = 0;
  ERushStage m_RushStage = ERushStage::Start;
};

}  // namespace ormo::entity
