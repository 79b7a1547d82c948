// SkillAnimMove: a cast that the animation's root motion moves, clipped to the walkable mesh and stopped by
// other entities' colliders ahead when the check is on. A server correction of the caster's position is
// worked off over five frames.
#pragma once

#include "entity/skill/skill.h"

namespace ormo::entity {

class SkillAnimMove final : public Skill {
 public:
  static constexpr int POS_CORRECT_STEP = 5;

  using Skill::Skill;

  void Start() override;
  void Update() override;
  void VelkAnimatorMove() override;
  void UpdateSyncInfo(const Vector3& pos, float angle, int8_t type) override;

 private:
  bool Blocked(const Vector3& at) const;

  Vector3 m_CorrectSpeed{0};  // per frame
  int m_CorrectStep = 0;
  bool m_IsCorrected = false;
  float m_CheckAnimMove = 1;  // > 0: the collision check is on
  float m_AttackRadius = 0;
};

}  // namespace ormo::entity
