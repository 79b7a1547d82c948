// CUSTOM: an action that the scripts define: one clip, whose key events go to the script's callback as
// (state name, event name); "end" ends the state, and the callback always hears "end" once at the exit.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateCustomNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  int Destroy() override;

 private:
  void OnKey(EntityBehavior* owner, std::string event);

  std::string m_CustomStateName;
  std::string m_AnimName;
  CustomStateCallback m_Callback;
};

}  // namespace ormo::entity
