// FREEZE: the entity and everything mounted on it stop mid-pose until the state ends. A rider frozen off
// its mount is put in its idle pose first.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateFreezeNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  int Destroy() override;
};

// DAZED: the entity plays the given animation, except while a hit or a pull shows their own.
class StateDazedNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;

 private:
  std::string m_AnimName;
};

}  // namespace ormo::entity
