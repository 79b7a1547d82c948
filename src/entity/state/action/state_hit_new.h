// HIT: the entity flinches, is knocked back, knocked down or flung, as the hit type says. A knock-back
// slides it to the end point, holding the pose from the clip's "hit" event until it arrives; the clip's
// "end" after "hit" ends the state. The guard pose lasts a while after it.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateHitNew final : public StateBase {
 public:
  static constexpr int HTYPE_HIT = 1;
  static constexpr int HTYPE_HIT_BACK = 2;
  static constexpr int HTYPE_HIT_FLY = 3;
  static constexpr int HTYPE_HIT_BACK_FLY = 4;
  static inline const std::string HIT_ANIM = "hit";
  static inline const std::string HIT_BACK_ANIM = "hit";
  static inline const std::string HIT_DOWN_ANIM = "hitdown";
  static inline const std::string HIT_FLY_ANIM = "hitfly";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;

 private:
  void OnKey(EntityBehavior* owner, std::string event);

  int m_HitType = HTYPE_HIT;
  std::string m_AnimName = HIT_ANIM;
  Vector3 m_EndPos{0};
  float m_Angle = 0;
  float m_Speed = 0;
  bool m_IsArrived = true;
  bool m_IsHitHandled = false;
};

}  // namespace ormo::entity
