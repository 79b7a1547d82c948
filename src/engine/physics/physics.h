// Physics: the queries that game code asks of the colliders in the world, and the step that keeps bodies
// in line with their transforms and reports triggers.
//
// The step runs in each fixed update of the frame, after the components' FixedStep. Queries see every
// collider as it stands: transforms and objects tell when a collider's pose or layer changes, and just
// those colliders are brought up to date before the next query or step, so that many still colliders cost
// nothing. SyncTransforms brings every collider up to date at once. Main thread only.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/math/geometry.h"
#include "engine/object/handle.h"
#include "engine/physics/collision_world.h"

namespace ormo::engine {

class Collider;
class Transform;

struct RaycastHit {
  Handle<Collider> collider;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;

  Transform* transform() const;
  Collider* colliderOrNull() const { return collider.get(); }

  static void Describe(auto& type) {
    type.Named("RaycastHit");
    type.Constructor(
        +[] { return RaycastHit{}; }, Says("", "makes an empty hit record, with no collider"));
    type.Field("point", &RaycastHit::point, Says("where the ray met the collider, in the world"));
    type.Field("normal", &RaycastHit::normal, Says("the collider's surface direction at the point"));
    type.Field("distance", &RaycastHit::distance, Says("how far along the ray the point lies"));
    type.Property("collider", &RaycastHit::colliderOrNull,
                  Says("the collider hit; nil when the query hit nothing"));
    type.Property("transform", &RaycastHit::transform,
                  Says("the Transform of the collider hit; nil when the query hit nothing"));
  }
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                      float max_distance = kInfinity, int layer_mask = kDefaultRaycastLayers,
                      TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float max_distance = kInfinity,
                      int layer_mask = kDefaultRaycastLayers,
                      TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  // Every collider along the ray, nearest first, into `hits` (cleared first).
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float max_distance = kInfinity,
                        int layer_mask = kDefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseWorldSetting);

  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float max_distance = kInfinity, int layer_mask = kDefaultRaycastLayers,
                         TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static bool BoxCast(const Vector3& center, const Vector3& half_extents, const Vector3& direction,
                      RaycastHit* hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                      float max_distance = kInfinity, int layer_mask = kDefaultRaycastLayers,
                      TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit* hit, float max_distance = kInfinity,
                          int layer_mask = kDefaultRaycastLayers,
                          TriggerQuery triggers = TriggerQuery::UseWorldSetting);

  // The colliders that touch the shape, each once, into `found` (cleared first); returns how many.
  static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& found,
                           int layer_mask = kAllLayers,
                           TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static int OverlapBox(const Vector3& center, const Vector3& half_extents, std::vector<Collider*>& found,
                        const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layer_mask = kAllLayers,
                        TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static int OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                            std::vector<Collider*>& found, int layer_mask = kAllLayers,
                            TriggerQuery triggers = TriggerQuery::UseWorldSetting);
  static bool CheckSphere(const Vector3& center, float radius, int layer_mask = kDefaultRaycastLayers,
                          TriggerQuery triggers = TriggerQuery::UseWorldSetting);

  // Whether queries meet triggers when they do not say.
  static bool raysHitTriggers();
  static void SetRaysHitTriggers(bool hit);
  // While off, the fixed updates leave the step to Simulate.
  static bool autoSimulation();
  static void SetAutoSimulation(bool automatic);
  static void Simulate(float step);
  static void SyncTransforms();

  // For colliders.
  static CollisionWorld& world();
  static void Register(Collider& collider);
  static void Unregister(Collider& collider);

  // For scripts: the hit record, empty (no collider) when nothing is hit.
  static RaycastHit RaycastFor(const Vector3& origin, const Vector3& direction, float max_distance,
                               int layer_mask) {
    RaycastHit hit;
    Raycast(origin, direction, &hit, max_distance, layer_mask);
    return hit;
  }

  static void Describe(auto& type) {
    type.Named("Physics");
    type.Static("Raycast", &Physics::RaycastFor, Defaults(kInfinity, kDefaultRaycastLayers),
                Says("origin, direction, maxDistance, layerMask",
                     "the nearest collider along the ray as a RaycastHit; a miss reads as a hit whose "
                     "collider is nil; maxDistance left out is no limit, layerMask left out takes every "
                     "layer but \"Ignore Raycast\" (2)"));
    type.StaticProperty("raysHitTriggers", &Physics::raysHitTriggers, &Physics::SetRaysHitTriggers,
                        Says("whether queries meet trigger colliders when they do not say; true unless set"));
    type.StaticProperty("autoSimulation", &Physics::autoSimulation, &Physics::SetAutoSimulation,
                        Says("whether each fixed step brings colliders up to date and reports triggers by "
                             "itself; while false, Simulate does; true unless set"));
    type.Static("Simulate", &Physics::Simulate,
                Says("step",
                     "brings every moved collider up to date and reports trigger enters and exits now (there "
                     "are no dynamics, so step is not used)"));
    type.Static("SyncTransforms", &Physics::SyncTransforms,
                Says("", "brings every collider in line with its transform now"));
    type.Static(
        "CheckSphere", &Physics::CheckSphere, Defaults(kDefaultRaycastLayers, TriggerQuery::UseWorldSetting),
        Says("center, radius, layerMask, triggers",
             "true when any collider touches the sphere; layerMask left out takes every layer but \"Ignore "
             "Raycast\", triggers left out follows raysHitTriggers (1 ignores them, 2 meets them)"));
  }
};

}  // namespace ormo::engine
