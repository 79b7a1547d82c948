/*
 * Glides toward a stored target, one step per Update, keeping its height on the ground.
 * SetMoveTarget either stores the target or jumps there, and the stored target is empty whenever
 * no glide is under way. Size queries read a capsule if there is one and fall back to fixed
 * values, while cachedCapsuleCollider adds one when it is missing.
 */
#include "entity/rolecreate/cached_fake_behavior.h"

#include <algorithm>

#include "core/world/common_tool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

constexpr float kDefaultRadius = 2;  // of a capsule added on demand
constexpr float kHeightWithoutCollider = 2;
constexpr float kRadiusWithoutCollider = 0.5f;

float Ground(const Vector3& point) {
  return core::CommonTool::GetGroundHeightSafe(point, CachedFakeBehavior::kGroundProbe);
}

}  // namespace

void CachedFakeBehavior::SetPosition(float x, float y, float z, bool fixY) {
  Vector3 point(x, y, z);
  if (fixY) point.y = Ground(point);
  // A stored target is kept, so a glide under way goes on from the new position.
  transform().SetPosition(point);
}

void CachedFakeBehavior::SetMoveTarget(float x, float y, float z, bool instant) {
  Vector3 point(x, y, z);
  point.y = Ground(point);
  // Without a positive speed a glide would never get there, so the proxy jumps.
  if (instant || !(m_speed > 0)) {
    m_movingToTarget.reset();
    transform().SetPosition(point);
  } else {
    m_movingToTarget = point;
  }
}

void CachedFakeBehavior::Update() {
  if (!m_movingToTarget) return;
  engine::Transform& own = transform();
  const Vector3 target = *m_movingToTarget;
  const Vector3 position = own.position();
  const Vector3 d = target - position;
  // The limit is squared, so the glide ends within about 0.71 units of the target, without a
  // further move.
  if (SquaredMagnitude(d) <= kArrivedSqrDistance) {
    m_movingToTarget.reset();
    return;
  }
  // The speed may have been set to zero since the glide began.
  if (!(m_speed > 0)) {
    own.SetPosition(target);
    m_movingToTarget.reset();
    return;
  }
  // A fast proxy would step over the arrival zone and swing about its target for ever.
  const float left = glm::length(d);
  // At speed 10 and a frame of 0.1 seconds the step is 0.95; with 0.8 left it is cut to 0.8.
  const float step = std::min(m_speed * engine::Time::deltaTime() * kGlideFactor, left);
  Vector3 next = position + Normalize(d) * step;
  next.y = Ground(next);
  own.SetPosition(next);
}

Vector3 CachedFakeBehavior::GetPosition() const { return transform().position(); }

Vector3 CachedFakeBehavior::GetForward() const { return transform().forward(); }

engine::CapsuleCollider* CachedFakeBehavior::Capsule() const {
  // Neither adds a collider nor keeps the one it finds, so asking for the size does not change the
  // object.
  if (engine::CapsuleCollider* cached = m_CapsuleCollider.get()) return cached;
  return GetComponent<engine::CapsuleCollider>();
}

engine::CapsuleCollider* CachedFakeBehavior::cachedCapsuleCollider() {
  if (!m_CapsuleCollider) m_CapsuleCollider = GetComponent<engine::CapsuleCollider>();
  if (!m_CapsuleCollider) {
    m_CapsuleCollider = sceneObject().AddComponent<engine::CapsuleCollider>();
    // This changes later answers: at scale 1, GetRadius goes from 0.5 without a collider to 2.
    if (engine::CapsuleCollider* made = m_CapsuleCollider.get()) made->SetRadius(kDefaultRadius);
  }
  return m_CapsuleCollider.get();
}

float CachedFakeBehavior::GetHeight() const {
  const engine::CapsuleCollider* capsule = Capsule();
  if (!capsule) return kHeightWithoutCollider;
  return std::max(capsule->height(), capsule->radius()) * transform().localScale().y;
}

float CachedFakeBehavior::GetRadius() const {
  const engine::CapsuleCollider* capsule = Capsule();
  if (!capsule) return kRadiusWithoutCollider;
  return std::max(capsule->radius(), 0.0f) * transform().localScale().x;
}

}  // namespace ormo::entity
