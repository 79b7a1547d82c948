// LINK: the entity rides another, or is carried: it stays glued to the node its carrier mounted it under
// and plays the ride animations that the carrier asks for (see entity_links.h).
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateLinkNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  int Destroy() override;

  void PlayIdleAnim() { Play(m_LinkIdleAnimName); }
  void PlayRunAnim() { Play(m_LinkRunAnimName); }

  static void Describe(auto& type) { type.Named("StateLinkNew"); }

 private:
  std::string m_LinkIdleAnimName = "ride_idle";
  std::string m_LinkRunAnimName = "ride_run";
};

}  // namespace ormo::entity
