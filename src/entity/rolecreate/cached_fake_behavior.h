// CachedFakeBehavior: a light stand-in for an entity: an id, a position that can glide toward a target on
// the ground, and a capsule for its size. Followers and targeting accept it where an entity would do.
// A glide never steps past its target: the last step ends on it. Main thread only.
#pragma once

#include <optional>

#include "engine/object/handle.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace ormo::entity {

class CachedFakeBehavior final : public engine::Component {
 public:
  static constexpr float kArrivedSqrDistance = 0.5f;  // squared units
  static constexpr float kGlideFactor = 0.95f;
  static constexpr float kGroundProbe = 500;  // units of height searched for the ground

  double uid = 0;
  std::optional<Vector3> m_movingToTarget;
  float m_speed = 0;  // units a second

  void SetSpeed(float speed) { m_speed = speed; }
  void SetPosition(float x, float y, float z, bool fixY);
  void SetMoveTarget(float x, float y, float z, bool instant);
  Vector3 GetPosition() const;
  float GetPositionX() const { return GetPosition().x; }
  float GetPositionY() const { return GetPosition().y; }
  float GetPositionZ() const { return GetPosition().z; }
  Vector3 GetForward() const;
  float GetHeight() const;
  float GetRadius() const;
  engine::CapsuleCollider* cachedCapsuleCollider();

  void Update() override;

  static void Describe(auto& type) {
    type.Named("CachedFakeBehavior");
    type.Base(engine::of<engine::Component>);
    type.Field("uid", &CachedFakeBehavior::uid);
    type.Field("m_movingToTarget", &CachedFakeBehavior::m_movingToTarget);
    type.Property("cachedCapsuleCollider", &CachedFakeBehavior::cachedCapsuleCollider);
    type.Method("SetSpeed", &CachedFakeBehavior::SetSpeed);
    type.Method("SetPosition", &CachedFakeBehavior::SetPosition);
    type.Method("SetMoveTarget", &CachedFakeBehavior::SetMoveTarget);
    type.Method("GetPosition", &CachedFakeBehavior::GetPosition);
    type.Method("GetPositionX", &CachedFakeBehavior::GetPositionX);
    type.Method("GetPositionY", &CachedFakeBehavior::GetPositionY);
    type.Method("GetPositionZ", &CachedFakeBehavior::GetPositionZ);
    type.Method("GetForward", &CachedFakeBehavior::GetForward);
    type.Method("GetHeight", &CachedFakeBehavior::GetHeight);
    type.Method("GetRadius", &CachedFakeBehavior::GetRadius);
  }

 private:
  engine::CapsuleCollider* Capsule() const;

  engine::Handle<engine::CapsuleCollider> m_CapsuleCollider;
};

}  // namespace ormo::entity
