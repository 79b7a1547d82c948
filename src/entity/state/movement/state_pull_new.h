// PULL: the entity is dragged in a straight line to an end point at a given speed, on the ground, and the
// state ends on arrival. It plays no animation of its own.
#pragma once

#include "entity/state/state_base.h"

namespace ormo::entity {

class StatePullNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;

 private:
  Vector3 m_EndPos{0};
  float m_Speed = 0;  // units per second
};

}  // namespace ormo::entity
