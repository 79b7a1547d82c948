/*
 * Moves a trigger volume's transform and passes each entry to the script callback along with the
 * volume's id.
 */
#include "entity/rolecreate/trigger.h"

namespace ormo::entity {

void Trigger::SetPos(float x, float y, float z) {
  if (engine::Transform* own = thisTf.get()) own->SetPosition(Vector3(x, y, z));
}

void Trigger::SetScale(float x, float y, float z) {
  if (engine::Transform* own = thisTf.get()) own->SetLocalScale(Vector3(x, y, z));
}

void Trigger::SetRotation(float x, float y, float z) {
  if (engine::Transform* own = thisTf.get()) own->SetEulerAngles(Vector3(x, y, z));
}

void Trigger::OnTriggerEnter(engine::Component& other) {
  // A copy is called, so a callback that sets a new listener does not destroy itself mid-run.
  const auto action = onTriggerEnterAction;
  if (action) action(triggerId, &other.sceneObject());
}

}  // namespace ormo::entity
