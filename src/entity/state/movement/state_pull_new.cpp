/*
 * Drags the entity a fixed distance per frame toward an end point read once in Init, and ends the
 * state on the frame that would reach or pass it.
 */
#include "entity/state/movement/state_pull_new.h"

#include "core/world/common_tool.h"
#include "entity/facade/entity_behavior.h"

namespace ormo::entity {

int StatePullNew::Init(EntityStateMachine& machine, int index, const StateParams& params) {
  StateBase::Init(machine, index, params);
  float angle = 0;
  if (!ReadParam(params, 0, m_EndPos)) return RefuseParameter("StatePull", 0, "a position");
  if (!ReadParam(params, 1, m_Speed)) return RefuseParameter("StatePull", 1, "a speed");
  if (!ReadParam(params, 2, angle)) return RefuseParameter("StatePull", 2, "an angle");
  entity().SetAngle(angle);
  m_EndPos.y = core::CommonTool::GetGroundHeightSafe(m_EndPos, EntityBehavior::GROUND_SAMPLE);
  return StateRetCode::RT_OK;
}

void StatePullNew::Update() {
  EntityBehavior& owner = entity();
  const Vector3 position = owner.GetPosition();
  const Vector3 to_end = m_EndPos - position;
  const float step = m_Speed * DeltaTime();
  // At speed 10 and a 0.02 s frame the step is 0.2: from 0.5 away the entity moves on, from 0.15
  // away it is put on the end point, so it does not overshoot.
  if (glm::length(to_end) > step) {
    owner.SetPosition(position + Normalize(to_end) * step, true);
    return;
  }
  owner.SetPosition(m_EndPos, true);
  EndState();
}

}  // namespace ormo::entity
