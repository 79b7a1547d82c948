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
    type.Field("uid", &CachedFakeBehavior::uid, engine::Says("the proxy's id, set by the scripts"));
    type.Field("m_movingToTarget", &CachedFakeBehavior::m_movingToTarget,
               engine::Says("the point it glides to, or nil"));
    type.Property("cachedCapsuleCollider", &CachedFakeBehavior::cachedCapsuleCollider,
                  engine::Says("its capsule collider"));
    type.Method("SetSpeed", &CachedFakeBehavior::SetSpeed,
                engine::Says("speed", "its glide speed in units per second"));
    type.Method("SetPosition", &CachedFakeBehavior::SetPosition,
                engine::Says("x, y, z, fixY", "sets its position, on the ground when fixY"));
    type.Method(
        "SetMoveTarget", &CachedFakeBehavior::SetMoveTarget,
        engine::Says("x, y, z, instant", "glides to the point on the ground, or jumps there when instant"));
    type.Method("GetPosition", &CachedFakeBehavior::GetPosition, engine::Says("", "the world position"));
    type.Method("GetPositionX", &CachedFakeBehavior::GetPositionX, engine::Says("", "the world x"));
    type.Method("GetPositionY", &CachedFakeBehavior::GetPositionY, engine::Says("", "the world y"));
    type.Method("GetPositionZ", &CachedFakeBehavior::GetPositionZ, engine::Says("", "the world z"));
    type.Method("GetForward", &CachedFakeBehavior::GetForward, engine::Says("", "the forward axis"));
    type.Method("GetHeight", &CachedFakeBehavior::GetHeight, engine::Says("", "its capsule's height"));
    type.Method("GetRadius", &CachedFakeBehavior::GetRadius, engine::Says("", "its capsule's radius"));
  }

 private:
  engine::CapsuleCollider* Capsule() const;

  engine::Handle<engine::CapsuleCollider> m_CapsuleCollider;
};

}  // namespace ormo::entity
