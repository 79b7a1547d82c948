// FEAR: the entity runs, out of the player's control, to the points that move-to-point requests give, and
// stands when it gets there. Being hit, dazed, frozen or pulled holds it; it breaks a running skill unless
// the skill is unbreakable. A rooted entity still runs: fear outweighs the root.
#pragma once

#include <string>

#include "entity/state/state_base.h"

namespace ormo::entity {

class StateFearNew final : public StateBase {
 public:
  int Init(EntityStateMachine& machine, int index, const StateParams& params) override;
  void Update() override;
  void OnMoveToPoint(const Vector3& targetPos) override;

 private:
  bool Unmoveable() const;
  void UpdateAnim();
  void PlayLogged(const std::string& name);

  std::string m_StandAnimName;
  std::string m_RunAnimName;
  Vector3 m_TargetPos{0};
  bool m_IsMoving = false;
};

}  // namespace ormo::entity
