// ROOT: the entity cannot move but may still turn with the joystick, unless something holds it harder
// (fear, a hit, daze, freeze, a pull, or an unbreakable skill). The hero's agent is stopped meanwhile.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateRootNew final : public StateBase {
 public:
  static inline const std::string ROOT_ANIM = "guard";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnJoystickRelease() override { m_isUsingJoystick = false; }

 private:
  bool Unturnable() const;

  bool m_isUsingJoystick = false;
  float m_TargetAngle = 0;
};

}  // namespace ormo::entity
