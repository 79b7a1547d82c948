/*
 * Keeps a linked entity at the origin of its parent node, starting with the idle ride animation
 * and reporting the unlink on exit.
 */
#include "entity/state/movement/state_link_new.h"

#include "engine/scene/transform.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StateLinkNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  if (!ReadParam(params, 0, m_LinkIdleAnimName)) return RefuseParameter("StateLink", 0, "an animation name");
  if (!ReadParam(params, 1, m_LinkRunAnimName)) return RefuseParameter("StateLink", 1, "an animation name");
  PlayIdleAnim();
  return StateRetCode::RT_OK;
}

void StateLinkNew::Update() {
  engine::Transform& placed = entity().transform();
  // Reset each frame, so a local offset picked up since the last one does not last. The quaternion
  // is the identity, with w first.
  placed.SetLocalPosition(Vector3(0));
  placed.SetLocalRotation(Quaternion(1, 0, 0, 0));
}

int StateLinkNew::Destroy() {
  // Raised last, since a script called from here may change the entity's state again.
  Raise(&EntityCallbacks::onUnlinkCallback, entity().Uid);
  return StateRetCode::RT_OK;
}

}  // namespace ormo::entity
