// The collision world: shapes placed in space, answering rays, sweeps and overlaps by layer mask, and
// telling which trigger volumes have been entered and left. It runs no dynamics: nothing moves unless its
// owner moves it.
//
// Colliders put their shapes here and keep them in step with their transforms; the queries of the game
// read it. One world per engine, used on the main thread. An empty world misses cleanly, and a query with
// a coordinate that is not a number, or beyond kMaxCoordinate, misses too.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/math.h"

class btCollisionShape;
class btConvexShape;

namespace ormo::engine {

// Triangles that mesh colliders share. Immutable once made.
class CollisionMesh {
 public:
  // Throws Error when an index points past the vertices or the indices do not make whole triangles.
  CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
  ~CollisionMesh();
  CollisionMesh(const CollisionMesh&) = delete;
  CollisionMesh& operator=(const CollisionMesh&) = delete;

  std::span<const Vector3> vertices() const { return vertices_; }
  std::span<const std::uint32_t> indices() const { return indices_; }

 private:
  friend class CollisionWorld;
  struct Shape;

  std::vector<Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::unique_ptr<Shape> shape_;  // null for a mesh without triangles
};

enum class ColliderShapeType { Box, Sphere, Capsule, Mesh };

// A shape in its owner's own space, before the owner's scale.
struct ColliderShape {
  ColliderShapeType type = ColliderShapeType::Box;
  Vector3 center{0};
  Vector3 size{1};      // box
  float radius = 0.5f;  // sphere and capsule
  float height = 2;     // capsule, from end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const CollisionMesh> mesh;
};

struct ColliderPose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
};

struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no body

  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

// Whether a query meets trigger volumes.
enum class TriggerQuery { UseWorldSetting, Ignore, Collide };

struct BodyHit {
  BodyId body;
  std::uintptr_t owner = 0;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
};

struct TriggerContact {
  BodyId trigger;
  BodyId other;  // may be a trigger too; each pair is reported once
  std::uintptr_t trigger_owner = 0;
  std::uintptr_t other_owner = 0;
  bool entered = false;  // else left
};

class CollisionWorld {
 public:
  // Rays and sweeps reach no further than this, whatever length they are given.
  static constexpr float kMaxDistance = 100000;
  static constexpr float kMaxCoordinate = 10000000;
  static constexpr std::uint32_t kAllLayers = 0xffffffff;

  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // `owner` comes back with hits and contacts. A body starts enabled.
  BodyId Add(const ColliderShape& shape, const ColliderPose& pose, int layer, bool trigger,
             std::uintptr_t owner);
  // Contacts of the body end, reported as left by the next UpdateTriggers. Unknown ids are ignored.
  void Remove(BodyId body);
  bool Contains(BodyId body) const;

  void SetPose(BodyId body, const ColliderPose& pose);
  void SetShape(BodyId body, const ColliderShape& shape);
  void SetLayer(BodyId body, int layer);
  void SetTrigger(BodyId body, bool trigger);
  // A disabled body is met by nothing; its contacts end.
  void SetEnabled(BodyId body, bool enabled);
  std::uintptr_t owner(BodyId body) const;

  bool rays_hit_triggers = true;

  // The nearest hit along the ray, if any.
  bool Raycast(const Vector3& origin, const Vector3& direction, float max_distance, std::uint32_t layer_mask,
               TriggerQuery triggers, BodyHit* hit) const;
  // Every body along the ray, nearest first; returns how many were added to `hits`.
  int RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                 std::uint32_t layer_mask, TriggerQuery triggers, std::vector<BodyHit>& hits) const;

  // The first body that a shape meets when moved along `direction` by up to `max_distance`.
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float max_distance,
                  std::uint32_t layer_mask, TriggerQuery triggers, BodyHit* hit) const;
  bool BoxCast(const Vector3& center, const Vector3& half_extents, const Quaternion& orientation,
               const Vector3& direction, float max_distance, std::uint32_t layer_mask, TriggerQuery triggers,
               BodyHit* hit) const;
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float max_distance, std::uint32_t layer_mask, TriggerQuery triggers, BodyHit* hit) const;

  // Appends each body that touches the shape, once; returns how many were added.
  int OverlapSphere(const Vector3& center, float radius, std::uint32_t layer_mask, TriggerQuery triggers,
                    std::vector<BodyId>& bodies) const;
  int OverlapBox(const Vector3& center, const Vector3& half_extents, const Quaternion& orientation,
                 std::uint32_t layer_mask, TriggerQuery triggers, std::vector<BodyId>& bodies) const;
  int OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius, std::uint32_t layer_mask,
                     TriggerQuery triggers, std::vector<BodyId>& bodies) const;
  bool CheckSphere(const Vector3& center, float radius, std::uint32_t layer_mask,
                   TriggerQuery triggers) const;

  // Compares what each trigger touches now with the last call, and appends what changed: first the pairs
  // left, then the pairs entered.
  void UpdateTriggers(std::vector<TriggerContact>& changes);

 private:
  struct Impl;
  struct Body;
  struct Filter;

  static std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, const Vector3& scale);
  Body* Find(BodyId body) const;
  void Place(Body& body, const Vector3& moved = Vector3(0));
  void ListTrigger(Body& body);
  bool Sweep(const btConvexShape& shape, const Vector3& from, const Quaternion& orientation,
             const Vector3& direction, float max_distance, std::uint32_t layer_mask, TriggerQuery triggers,
             BodyHit* hit) const;
  int Overlap(btCollisionShape& shape, const Vector3& center, const Quaternion& orientation,
              std::uint32_t layer_mask, TriggerQuery triggers, std::vector<BodyId>& bodies) const;

  std::unique_ptr<Impl> impl_;
  int count_ = 0;
};

}  // namespace ormo::engine
