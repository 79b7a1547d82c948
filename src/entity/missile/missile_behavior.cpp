/*
 * Holds a pending fast-forward time and passes launch data to a single cached move component.
 * Simulate stores the time and wakes the component; Update uses it up on the next frame and goes
 * back to rest. The Init methods find or add the move and fill in its target. SetMoveParams and
 * StartMove need that move to exist already: without one they log an error and change nothing.
 */
#include "entity/missile/missile_behavior.h"

#include "core/logger.h"
#include "engine/scene/scene_object.h"

namespace ormo::entity {

void MissileBehavior::FindChildren() {
  // The flag is set before the lookup and stays set even when nothing is found, so children added
  // later do not join the lists.
  if (children_found_) return;
  children_found_ = true;
  const engine::SceneObject& object = sceneObject();
  for (auto* system : object.GetComponentsInChildren<engine::ParticleSystem>(true))
    m_ParticleSystemArray.emplace_back(system);
  for (auto* renderer : object.GetComponentsInChildren<engine::Renderer>(true))
    m_Renderers.emplace_back(renderer);
  for (auto* animator : object.GetComponentsInChildren<engine::Animator>(true))
    m_Animators.emplace_back(animator);
}

BaseTraceMove* MissileBehavior::moveComponent() {
  // A miss is not remembered: while the handle is empty, the component is looked for again on the
  // next call.
  if (!m_MoveComponent) m_MoveComponent = GetComponent<BaseTraceMove>();
  return m_MoveComponent.get();
}

void MissileBehavior::OnEnable() { Simulate(0); }

void MissileBehavior::Simulate(float t) {
  m_SimulateTime = t;
  // The negated test sends zero, negative and NaN times to rest alike.
  SetIdle(!(t > 0));
}

void MissileBehavior::Update() {
  const float t = m_SimulateTime;
  // Cleared before the work, so one request fast-forwards once and the component rests again even
  // when no particle system is alive.
  Simulate(0);
  if (!(t > 0)) return;
  FindChildren();
  for (const auto& handle : m_ParticleSystemArray) {
    engine::ParticleSystem* system = handle.get();
    if (!system || !system->IsAlive(false)) continue;
    system->Simulate(t, true, true, true);
    system->Play(true);
  }
}

void MissileBehavior::SetPosition(Vector3 pos) { transform().SetPosition(pos); }

void MissileBehavior::SetRendererEnabled(bool enable) {
  FindChildren();
  for (const auto& handle : m_Renderers)
    if (engine::Renderer* renderer = handle.get(); renderer && renderer->enabled() != enable)
      renderer->SetEnabled(enable);
  for (const auto& handle : m_Animators)
    if (engine::Animator* animator = handle.get(); animator && animator->enabled() != enable)
      animator->SetEnabled(enable);
}

template <class Move>
Move* MissileBehavior::MoveOfKind(const char* caller) {
  // A move of another kind is not replaced. After InitBaseTraceMove has added a plain
  // BaseTraceMove, InitTraceTargetMove fails the cast here, logs, gets null and sets nothing.
  BaseTraceMove* existing = moveComponent();
  if (!existing) {
    m_MoveComponent = sceneObject().AddComponent<Move>();
    return static_cast<Move*>(m_MoveComponent.get());
  }
  auto* move = dynamic_cast<Move*>(existing);
  if (!move)
    core::Logger::LogError(
        fmt::format("[MissileBehavior]({})component type error:[{}]", caller, sceneObject().name()), true,
        false);
  return move;
}

void MissileBehavior::InitBaseTraceMove(Vector3 targetPos) {
  // Whatever kind of move is present will do, as only targetPoint of the base class is written; a
  // curve move already on the object stays a curve move.
  BaseTraceMove* move = moveComponent();
  if (!move) {
    m_MoveComponent = sceneObject().AddComponent<BaseTraceMove>();
    move = m_MoveComponent.get();
  }
  if (move) move->targetPoint = targetPos;
}

void MissileBehavior::InitTraceTargetMove(engine::Transform* target, float radius) {
  TraceTargetMove* move = MoveOfKind<TraceTargetMove>("InitTraceTargetMove");
  if (!move) return;
  move->target = target;
  move->targetRadius = radius;
}

void MissileBehavior::InitTraceTargetCurveMove(Vector3 targetPos, float curveHeight, float slopeAngle,
                                               float risePercent, float riseTime, float fallTime,
                                               float stayTime, float fallTimeAc, float delay,
                                               float keepMoveTime) {
  TraceTargetCurveMove* move = MoveOfKind<TraceTargetCurveMove>("InitTraceTargetCurveMove");
  if (!move) return;
  move->targetPoint = targetPos;
  move->curveHeight = curveHeight;
  move->slopeAngle = slopeAngle;
  move->risePercent = risePercent;
  move->riseTime = riseTime;
  move->fallTime = fallTime;
  move->stayTime = stayTime;
  move->fallTimeAc = fallTimeAc;
  move->delay = delay;
  move->keepMoveTime = keepMoveTime;
}

void MissileBehavior::SetMoveParams(float baseSpeed, float acSpeed, TraceMoveCallback cb) {
  BaseTraceMove* move = moveComponent();
  if (!move) {
    core::Logger::LogError(
        fmt::format("[MissileBehavior](SetMoveParams)component not found:[{}]", sceneObject().name()), true,
        false);
    return;
  }
  move->baseSpeed = baseSpeed;
  move->acSpeed = acSpeed;
  move->m_Callback = std::move(cb);
}

void MissileBehavior::StartMove() {
  BaseTraceMove* move = moveComponent();
  if (!move) {
    core::Logger::LogError(
        fmt::format("[MissileBehavior](StartMove)component not found:[{}]", sceneObject().name()), true,
        false);
    return;
  }
  move->StartMove();
}

}  // namespace ormo::entity
