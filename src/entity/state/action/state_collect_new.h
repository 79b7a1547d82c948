// COLLECT: gathering, in three clips: the lead-in ("_pre"), a timed loop ("_idle") and the closing cast
// ("_cast"). The scripts may close the loop early; moving the hero ends the gathering, and the end reports
// whether the cast was seen through.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateCollectNew final : public StateBase {
 public:
  static inline const std::string COLLECT_PRE = "collect_pre";
  static inline const std::string COLLECT_IDLE = "collect_idle";
  static inline const std::string COLLECT_CAST = "collect_cast";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;
  void OnJoystickMove(float angle) override;
  void OnMoveToPoint(const Vector3& targetPos) override;
  // Ends the loop now and plays the closing cast.
  void StateCollectEnd();

 private:
  void OnPreKey(EntityBehavior* owner, std::string event);
  void OnCastKey(EntityBehavior* owner, std::string event);

  float m_IdleTime = 0;     // seconds of the loop
  float m_EndIdleTime = 0;  // game time at which the loop ends
  bool m_StartIdle = false;
  bool m_CompleteEnded = false;
  std::string m_Anim_Pre = COLLECT_PRE, m_Anim_Idle = COLLECT_IDLE, m_Anim_Cast = COLLECT_CAST;
};

}  // namespace ormo::entity
