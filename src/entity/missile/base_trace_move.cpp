/*
 * Moves a launched missile once per Update: BeforeOnMove decides whether the frame's step may run,
 * and OnMove then advances the transform. Homing refreshes targetPoint in BeforeOnMove and leaves
 * the step to the straight move. The curved flight instead fixes its arcs in StartMove from the
 * targetPoint of that moment, so the target and tuning fields must be set before launch.
 */
#include "entity/missile/base_trace_move.h"

#include "core/world/layer_mask.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void BaseTraceMove::Report(int code) const {
  const TraceMoveCallback callback = m_Callback;  // may be replaced from inside
  if (callback) callback(code);
}

void BaseTraceMove::Update() {
  if (!m_IsStart) return;
  if (BeforeOnMove())
    OnMove();
  else
    Report(RET_CODE_ARRIVED);
}

void BaseTraceMove::StartMove() {
  m_IsStart = true;
  m_StartTime = Now();
}

void BaseTraceMove::OnMove() {
  engine::Transform& own = transform();
  const Vector3 position = own.position();
  const Vector3 d = targetPoint - position;
  const float dist = glm::length(d);
  // Speed grows with time since launch: with baseSpeed 10 and acSpeed 5, two seconds in it is 20,
  // so a 0.05 s frame moves 1 unit.
  const float step = engine::Time::deltaTime() * (baseSpeed + acSpeed * (Now() - m_StartTime));
  own.SetPosition(position + Normalize(d) * step);
  if (step > dist - targetRadius) {
    // Cleared before the callbacks run, so that a StartMove made from inside one is not undone
    // here.
    m_IsStart = false;
    OnArrived();
    Report(RET_CODE_ARRIVED);
  } else {
    own.LookAt(targetPoint);
  }
}

bool TraceTargetMove::BeforeOnMove() {
  engine::Transform* followed = target.get();
  if (!followed) return false;
  const engine::SceneObject& object = followed->sceneObject();
  // A followed object that is inactive or on the Default layer counts as missing, and targetPoint
  // keeps its last value.
  if (!object.activeInHierarchy() || object.layer() == core::LayerMask::LayerNumber("Default")) return false;
  const Vector3 at = followed->position();
  if (glm::length(at - transform().position()) > kLostDistance) return false;
  targetPoint = at;
  return true;
}

Vector3 TraceTargetCurveMove::CurvePoint(float t, const Vector3& from, const Vector3& to,
                                         float height) const {
  if (t <= 0) return from;
  if (t >= 1) return to;
  const Vector3 across = Normalize(glm::cross(m_CurveDirect * (to - from), m_CrossVector));
  // t - t * t peaks at 0.25 when t is 0.5, so a height of 8 bulges the path by 2 units at mid-arc.
  return LerpUnclamped(from, to, t) + (t - t * t) * height * across;
}

void TraceTargetCurveMove::SetChildrenActive(bool active) {
  // The children are gathered once, on first use; those attached later are not toggled.
  if (!children_found_) {
    children_found_ = true;
    for (engine::Transform* child : transform().children()) m_ChildTransforms.emplace_back(child);
  }
  for (const auto& handle : m_ChildTransforms)
    if (engine::Transform* child = handle.get()) child->sceneObject().SetActive(active);
  children_hidden_ = !active;
}

void TraceTargetCurveMove::MoveTo(const Vector3& point) {
  engine::Transform& own = transform();
  // Turn before moving: once the missile is at the point, no direction to it is left.
  own.LookAt(point);
  own.SetPosition(point);
}

void TraceTargetCurveMove::StartMove() {
  // A relaunch cuts a delay short: what it hid shows again before the new flight decides.
  if (children_hidden_) SetChildrenActive(true);
  BaseTraceMove::StartMove();
  engine::Transform& own = transform();
  const Vector3 position = own.position();
  const Vector3 a = targetPoint - position;
  const Vector3 r = a * risePercent;
  m_RiseStartPoint = position;
  // Both arcs share their midpoint, where rise hands over to fall. With the target 10 away and
  // risePercent 0.3, the rise spans 0 to 6 and the fall -4 to 10, both centred on 3.
  m_RiseEndPoint = position + 2.0f * r;
  m_FallEndPoint = targetPoint;
  m_FallStartPoint = targetPoint - 2.0f * (a - r);
  const float side = curveHeight > 0 ? 1.0f : -1.0f;
  m_CurveDirect = side;
  curveHeight *= side;
  m_CrossVector = FromAxisAngle(-side * slopeAngle, a) * kUp;
  own.LookAt(CurvePoint(risePercent, m_RiseStartPoint, m_RiseEndPoint, curveHeight));
  m_CurrentStage = EMoveStage::Rise;
  if (delay > 0) SetChildrenActive(false);
}

bool TraceTargetCurveMove::BeforeOnMove() {
  if (delay > 0) {
    // Counts the field itself down, as the fall does with fallTime and KeepMove with keepMoveTime,
    // so set them again before a relaunch. The flight goes on while the children are hidden.
    delay -= engine::Time::deltaTime();
    if (delay <= 0) SetChildrenActive(true);
  }
  return true;
}

void TraceTargetCurveMove::OnMove() {
  const float now = Now();
  const float dt = engine::Time::deltaTime();
  switch (m_CurrentStage) {
    case EMoveStage::Rise: {
      const float elapsed = now - m_StartTime;
      // A riseTime of 0 fails this test, which also keeps the division below from running on zero.
      if (elapsed < riseTime) {
        MoveTo(CurvePoint(elapsed / (2 * riseTime), m_RiseStartPoint, m_RiseEndPoint, curveHeight));
        break;
      }
      engine::Transform& own = transform();
      own.SetPosition(CurvePoint(0.5f, m_RiseStartPoint, m_RiseEndPoint, curveHeight));
      own.SetForward(m_RiseEndPoint - m_RiseStartPoint);
      m_StartTime = now;
      m_CurrentStage = stayTime > 0 ? EMoveStage::Stay : EMoveStage::Fall;
      break;
    }
    case EMoveStage::Stay:
      if (now - m_StartTime >= stayTime) {
        m_StartTime = now;
        m_CurrentStage = EMoveStage::Fall;
      }
      break;
    case EMoveStage::Fall: {
      const float elapsed = now - m_StartTime;
      fallTime -= dt * fallTimeAc;
      // A fall sped up to nothing has landed: it never turns back along its curve.
      const float t = fallTime > 0 ? elapsed / fallTime + 0.5f : 1;
      MoveTo(CurvePoint(t, m_FallStartPoint, m_FallEndPoint, curveHeight));
      if (t >= 1 || elapsed >= fallTime) {
        // The stage changes before the report, so a relaunch from the callback keeps its new Rise
        // stage.
        m_CurrentStage = EMoveStage::KeepMove;
        Report(RET_CODE_ARRIVED);
      }
      break;
    }
    case EMoveStage::KeepMove: {
      engine::Transform& own = transform();
      own.SetPosition(own.position() + own.forward());  // one unit a frame
      keepMoveTime -= dt;
      if (keepMoveTime <= 0) {
        m_CurrentStage = EMoveStage::None;
        Report(RET_CODE_DESTROY);
      }
      break;
    }
    case EMoveStage::None:
      break;
  }
}

}  // namespace ormo::entity
