/*
 * Moves its object toward a target by a fraction of the remaining way each frame, and keeps trail
 * renderers off around jumps. The trails are gathered once at start; a jump disables them and sets
 * the time before which following does not switch them on again. Stopping ends the follow steps,
 * so SetStop brings the trails back itself.
 */
#include "entity/effect/fabao_effect.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void FabaoEffect::Start() {
  m_isStop = false;
  m_trails.clear();
  for (auto* trail : sceneObject().GetComponentsInChildren<engine::TrailRenderer>(false))
    m_trails.emplace_back(trail);
}

void FabaoEffect::Update() {
  if (!m_isStop) OnFllow();
}

void FabaoEffect::ClearTrail() {
  for (const auto& handle : m_trails)
    if (engine::TrailRenderer* trail = handle.get(); trail && trail->enabled()) {
      trail->SetEnabled(false);
      trail->Clear();
    }
  m_lastClearTrail = Now() + kTrailHold;
}

void FabaoEffect::RecoverTrail() {
  for (const auto& handle : m_trails)
    if (engine::TrailRenderer* trail = handle.get(); trail && !trail->enabled()) {
      trail->Clear();
      trail->SetEnabled(true);
    }
}

void FabaoEffect::SetStop(bool isStop0) {
  m_isStop = isStop0;
  if (isStop0) RecoverTrail();
}

void FabaoEffect::OnFllow() {
  engine::Transform* target = m_targetTR.get();
  if (!target) return;
  engine::Transform& own = transform();
  Vector3 goal = target->position() + m_offset;
  // Only the height is taken from here; x and z stay with the target.
  if (engine::Transform* high = m_highTarget.get()) goal.y = high->position().y + m_offset.y;
  const Vector3 position = own.position();
  const float d = glm::length(goal - position);
  if (d > kJumpDistance) {
    own.SetPosition(goal);
    ClearTrail();
    return;
  }
  if (Now() > m_lastClearTrail) RecoverTrail();
  // Looking at a point on its own height turns the object without tilting it.
  if (d > kTurnDistance) own.LookAt(Vector3(goal.x, position.y, goal.z));
  // With a speed of 0.9 and a frame of 0.02 seconds it covers 1.8 percent of the way, so it slows
  // down as it gets near.
  own.SetPosition(Lerp(position, goal, engine::Time::deltaTime() * m_speed));
}

}  // namespace ormo::entity
