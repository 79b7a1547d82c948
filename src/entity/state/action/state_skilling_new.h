// SKILLING: casting a skill. The handler makes the skill object of the request's module (see
// SKILL_MODULE_TO_TYPE), places a remote caster at its synchronised start, starts the cast and passes the
// frame, root motion and input on to it. On exit the skill is taken out of the handler before it is
// destroyed, so a script that starts another cast from the old one's "end" gets a clean handler.
#pragma once

#include <memory>
#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class Skill;

class StateSkillingNew final : public StateBase {
 public:
  static constexpr int SKILL_MODULE_SIMPLE = 1;
  static constexpr int SKILL_MODULE_ANIM_MOVE = 2;
  static constexpr int SKILL_MODULE_JUMP = 3;
  static constexpr int SKILL_MODULE_FREE_MOVE_WHIRLWIND = 4;
  static constexpr int SKILL_MODULE_RUSH = 5;
  static constexpr int SKILL_MODULE_FREE_MOVE = 6;

  // The skill class of a module, made with (entity, skill id, animation name); null for an unknown module.
  static std::shared_ptr<Skill> SKILL_MODULE_TO_TYPE(int module, EntityBehavior* entity, int skillId,
                                                     const std::string& animName);

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnJoystickRelease() override;
  void OnMoveToPoint(const Vector3& targetPos) override;
  void VelkAnimatorMove() override;
  bool TakesRootMotion() const override { return true; }

  std::shared_ptr<Skill> m_Skill;

  static void Describe(auto& type) { type.Named("StateSkillingNew"); }
};

}  // namespace ormo::entity
