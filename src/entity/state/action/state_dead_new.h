// DEAD: the entity dies where it stands, slides back, or is flung up and lands, as its dead type says,
// and stays dead until the scripts remove the state or reset the entity. A fly death takes its arc from
// the "hit" key event of the "diefly" clip.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateDeadNew final : public StateBase {
 public:
  enum EDeadType { EDeadTypeNormal = 1, EDeadTypeNormalBack = 2, EDeadTypeFly = 3, EDeadTypeFlyBack = 4 };
  static inline const std::string DEAD_ANIM_DIE = "die";
  static inline const std::string DEAD_ANIM_DIE_FLY = "diefly";

  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;

 private:
  float GetFlyBackEndTime();
  bool InitFlyParams();
  void Move();
  Vector3 HorizontalStep(const Vector3& position);
  float VerticalStep(const Vector3& position, const Vector3& horizontal);
  void OnKey(EntityBehavior* owner, std::string event);

  float m_FlyBackEndTime = 0;  // cached, seconds of clip time
  int m_DeadType = EDeadTypeNormal;
  std::string m_AnimName = DEAD_ANIM_DIE;
  float m_Angle = 0, m_SpeedXZ = 0, m_SpeedY = 0, m_High = 0, m_Distance = 0, m_FlyTime = 0,
        m_Acceleration = 0;
  Vector3 m_EndPos{0};
  bool m_IsArrivedXZ = false, m_IsArrivedY = false, m_IsArrived = false, m_IsHitHandled = false,
       m_Inited = false;
};

}  // namespace ormo::entity
