// STAND: the entity idles, in its guard pose while it fights or for a while after a skill, and leaves the
// guard pose through "off_battle_idle" when the content has it. The machine falls back to STAND whenever
// nothing runs. Joystick input starts the hero's ground move; a move-to-point request starts navigation.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateStandNew final : public StateBase {
 public:
  static inline const std::string IDLE_ANIM = "idle";
  static inline const std::string GUARD_ANIM = "guard";
  static inline const std::string STOP_FIGHT_ANIM = "off_battle_idle";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnMoveToPoint(const Vector3& targetPos) override;

 private:
  const std::string& ChooseAnim() const;
  void Select();
  void GuardToIdle();
  void OnStopFightKey(EntityBehavior* owner, std::string event);
};

}  // namespace ormo::entity
