#include "engine/physics/physics.h"

#include <cmath>

#include "engine/base/global.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

struct PhysicsSystem {
  CollisionWorld world;
  std::vector<Collider*> colliders;  // those taking part, each knowing its slot
  // Those that moved lately: every query brings them up to date, while still ones wait for the next full
  // pass (a fixed step, or the frame's first query).
  std::vector<Collider*> moving;
  std::vector<TriggerContact> changes;
  std::vector<BodyHit> hits;
  std::vector<BodyId> bodies;
  int synced_frame = -1;
  bool automatic = true;

  PhysicsSystem() {
    World::AddPhaseHandler(Phase::kFixed, [] {
      if (Physics::autoSimulation()) Physics::Simulate(Time::fixedDeltaTime());
    });
  }
};

Global<PhysicsSystem> physics;

Collider* ColliderOf(std::uintptr_t owner) {
  const ObjectId id{static_cast<std::uint32_t>(static_cast<std::uint64_t>(owner) >> 32),
                    static_cast<std::uint32_t>(owner & 0xffffffffu)};
  return dynamic_cast<Collider*>(Object::Find(id));
}

TriggerQuery ToQuery(QueryTriggerInteraction triggers) {
  switch (triggers) {
    case QueryTriggerInteraction::Ignore:
      return TriggerQuery::Ignore;
    case QueryTriggerInteraction::Collide:
      return TriggerQuery::Collide;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return TriggerQuery::UseWorldSetting;
}

// A collider that no full pass has found moved for this many passes counts as still again.
constexpr int kStillPasses = 30;

void AddMoving(PhysicsSystem& system, Collider& collider) {
  collider.still_passes = 0;
  if (collider.moving_slot >= 0) return;
  collider.moving_slot = static_cast<int>(system.moving.size());
  system.moving.push_back(&collider);
}

void RemoveMoving(PhysicsSystem& system, Collider& collider) {
  const int slot = collider.moving_slot;
  if (slot < 0) return;
  system.moving[slot] = system.moving.back();
  system.moving[slot]->moving_slot = slot;
  system.moving.pop_back();
  collider.moving_slot = -1;
}

// Before a query: everything at the frame's first, the moving ones after that.
void SyncForQuery() {
  PhysicsSystem& system = *physics;
  if (system.synced_frame != Time::frameCount()) return Physics::SyncTransforms();
  for (Collider* collider : system.moving) collider->Sync();
}

bool ToHit(bool found, const BodyHit& body, RaycastHit* hit) {
  if (!found) return false;
  Collider* collider = ColliderOf(body.owner);
  if (!collider) return false;
  if (hit) *hit = {collider, body.point, body.normal, body.distance};
  return true;
}

void SendTrigger(Collider& self, Collider& other, bool entered) {
  const Handle<SceneObject> object(&self.sceneObject());
  const Handle<Collider> other_alive(&other);
  for (Component* component : std::vector<Component*>(self.sceneObject().components())) {
    if (!object || !other_alive) return;
    if (component->destroyed() || !component->isActiveAndEnabled()) continue;
    Guard("OnTrigger", [&] {
      if (entered)
        component->OnTriggerEnter(other);
      else
        component->OnTriggerExit(other);
    });
  }
}

}  // namespace

Transform* RaycastHit::transform() const {
  Collider* found = collider.get();
  return found ? &found->transform() : nullptr;
}

CollisionWorld& Physics::world() { return physics->world; }

void Physics::Register(Collider& collider) {
  auto& colliders = physics->colliders;
  collider.system_slot = static_cast<int>(colliders.size());
  colliders.push_back(&collider);
}

void Physics::Unregister(Collider& collider) {
  RemoveMoving(*physics, collider);
  auto& colliders = physics->colliders;
  const int slot = collider.system_slot;
  if (slot < 0 || slot >= static_cast<int>(colliders.size()) || colliders[slot] != &collider) return;
  colliders[slot] = colliders.back();
  colliders[slot]->system_slot = slot;
  colliders.pop_back();
  collider.system_slot = -1;
}

void Physics::SyncTransforms() {
  PhysicsSystem& system = *physics;
  for (Collider* collider : system.colliders) {
    if (collider->Sync())
      AddMoving(system, *collider);
    else if (collider->moving_slot >= 0 && ++collider->still_passes > kStillPasses)
      RemoveMoving(system, *collider);
  }
  system.synced_frame = Time::frameCount();
}

void Physics::Simulate(float step) {
  (void)step;  // no dynamics: a step only brings bodies up to date and reports triggers
  PhysicsSystem& system = *physics;
  SyncTransforms();
  system.changes.clear();
  system.world.UpdateTriggers(system.changes);
  // A trigger hook may add or remove colliders: the changes were taken first, and each side is looked up
  // again.
  const std::vector<TriggerContact> changes = system.changes;
  for (const TriggerContact& change : changes) {
    Collider* trigger = ColliderOf(change.trigger_owner);
    Collider* other = ColliderOf(change.other_owner);
    if (!trigger || !other) continue;
    const Handle<Collider> trigger_alive(trigger);
    const Handle<Collider> other_alive(other);
    SendTrigger(*trigger, *other, change.entered);
    if (trigger_alive && other_alive) SendTrigger(*other, *trigger, change.entered);
  }
}

bool Physics::queriesHitTriggers() { return physics->world.queries_hit_triggers; }
void Physics::SetQueriesHitTriggers(bool hit) { physics->world.queries_hit_triggers = hit; }
bool Physics::autoSimulation() { return physics->automatic; }
void Physics::SetAutoSimulation(bool automatic) { physics->automatic = automatic; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float max_distance,
                      int layer_mask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  BodyHit body;
  return ToHit(physics->world.Raycast(origin, direction, max_distance, static_cast<std::uint32_t>(layer_mask),
                                      ToQuery(triggers), &body),
               body, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float max_distance, int layer_mask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, max_distance, layer_mask, triggers);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float max_distance, int layer_mask,
                        QueryTriggerInteraction triggers) {
  SyncForQuery();
  hits.clear();
  PhysicsSystem& system = *physics;
  system.hits.clear();
  system.world.RaycastAll(ray.origin, ray.direction, max_distance, static_cast<std::uint32_t>(layer_mask),
                          ToQuery(triggers), system.hits);
  for (const BodyHit& body : system.hits)
    if (Collider* collider = ColliderOf(body.owner))
      hits.push_back({collider, body.point, body.normal, body.distance});
  return static_cast<int>(hits.size());
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float max_distance, int layer_mask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  BodyHit body;
  return ToHit(physics->world.SphereCast(origin, radius, direction, max_distance,
                                         static_cast<std::uint32_t>(layer_mask), ToQuery(triggers), &body),
               body, hit);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& half_extents, const Vector3& direction,
                      RaycastHit* hit, const Quaternion& orientation, float max_distance, int layer_mask,
                      QueryTriggerInteraction triggers) {
  SyncForQuery();
  BodyHit body;
  return ToHit(physics->world.BoxCast(center, half_extents, orientation, direction, max_distance,
                                      static_cast<std::uint32_t>(layer_mask), ToQuery(triggers), &body),
               body, hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit* hit, float max_distance, int layer_mask,
                          QueryTriggerInteraction triggers) {
  SyncForQuery();
  BodyHit body;
  return ToHit(physics->world.CapsuleCast(point1, point2, radius, direction, max_distance,
                                          static_cast<std::uint32_t>(layer_mask), ToQuery(triggers), &body),
               body, hit);
}

namespace {

int CollidersOf(std::vector<BodyId>& bodies, std::vector<Collider*>& found) {
  found.clear();
  for (const BodyId body : bodies)
    if (Collider* collider = ColliderOf(physics->world.owner(body))) found.push_back(collider);
  bodies.clear();
  return static_cast<int>(found.size());
}

}  // namespace

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& found, int layer_mask,
                           QueryTriggerInteraction triggers) {
  SyncForQuery();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapSphere(center, radius, static_cast<std::uint32_t>(layer_mask), ToQuery(triggers),
                             system.bodies);
  return CollidersOf(system.bodies, found);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& half_extents, std::vector<Collider*>& found,
                        const Quaternion& orientation, int layer_mask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapBox(center, half_extents, orientation, static_cast<std::uint32_t>(layer_mask),
                          ToQuery(triggers), system.bodies);
  return CollidersOf(system.bodies, found);
}

int Physics::OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                            std::vector<Collider*>& found, int layer_mask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapCapsule(point1, point2, radius, static_cast<std::uint32_t>(layer_mask),
                              ToQuery(triggers), system.bodies);
  return CollidersOf(system.bodies, found);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layer_mask,
                          QueryTriggerInteraction triggers) {
  SyncForQuery();
  return physics->world.CheckSphere(center, radius, static_cast<std::uint32_t>(layer_mask),
                                    ToQuery(triggers));
}

}  // namespace ormo::engine
