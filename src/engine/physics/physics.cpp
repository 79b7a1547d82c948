/*
 * Ties colliders to one shared collision world and answers the game's ray, sweep and overlap
 * queries through it. Transforms and objects report pose and layer changes through hooks, which
 * queue the affected colliders; each query or simulation step first syncs that queue, then asks
 * the world. The world answers with bodies and owner keys, and these are resolved back to
 * colliders before results reach the caller. A step runs from the fixed phase when automatic, or
 * by a direct call, and passes trigger changes to the components on both objects.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/base/global.h"
#include "engine/object/object_key.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

// Declared ahead of the struct because its constructor installs both functions as hooks.
void OnPoseStale(Transform& transform);
void OnLayerChanged(SceneObject& object);

struct PhysicsSystem;
void AddMoved(PhysicsSystem& system, Collider& collider);

// State behind the static Physics functions. A collider stores its own index into each of the two
// lists, with a negative slot meaning it is not in that list, so joining and leaving need no
// search.
struct PhysicsSystem {
  CollisionWorld world;
  std::vector<Collider*> colliders;  // those taking part, each knowing its slot
  // Those whose transform or layer changed since they were last brought up to date, as their transforms
  // and objects tell: a query or a step brings just these up to date, so that still colliders cost
  // nothing however many there are.
  std::vector<Collider*> moved;
  // Scratch buffers, kept between calls so their memory is reused. The world appends to them, so
  // each use has to empty them first.
  std::vector<TriggerContact> changes;
  std::vector<BodyHit> hits;
  std::vector<BodyId> bodies;
  bool automatic = true;

  PhysicsSystem() {
    Transform::SetPoseHook(&OnPoseStale);
    SceneObject::SetLayerHook(&OnLayerChanged);
    // The flag is read at each fixed phase, so switching it takes effect from the next one. With
    // it off, Simulate still works when called directly.
    World::AddPhaseHandler(Phase::kFixed, [] {
      if (Physics::autoSimulation()) Physics::Simulate(Time::fixedDeltaTime());
    });
  }
};

Global<PhysicsSystem> physics;

// The colliders on an object whose world pose has gone stale are due before the next query.
// The transform's watchers are the colliders registered on it.
void OnPoseStale(Transform& transform) {
  // The cast is unchecked, so nothing but a Collider may be added as a pose watcher. Register adds
  // the watcher before it gives out a slot; a collider without a slot is not queued.
  for (Component* watcher : transform.poseWatchers())
    if (auto* collider = static_cast<Collider*>(watcher); collider->system_slot >= 0)
      AddMoved(*physics, *collider);
}

// A layer change takes the same route as a pose change, since one Sync covers both.
void OnLayerChanged(SceneObject& object) { OnPoseStale(object.transform()); }

// Goes from the key stored with a body to the live object by id, not by a kept pointer. Null when
// the id finds nothing or finds something other than a collider, so callers must test the result.
Collider* ColliderOf(std::uintptr_t owner) {
  return dynamic_cast<Collider*>(Object::Find(ObjectIdOfKey(owner)));
}

// A collider already queued is left where it is, so many changes between two queries cost one
// Sync.
void AddMoved(PhysicsSystem& system, Collider& collider) {
  if (collider.moved_slot >= 0) return;
  collider.moved_slot = static_cast<int>(system.moved.size());
  system.moved.push_back(&collider);
}

// Fills the gap with the last entry, so order is not kept: taking A out of [A, B, C] leaves [C,
// B], with C now at slot 0. The collider's own slot is reset last because, when it is itself the
// last entry, the line that renumbers the moved entry writes to it.
void RemoveMoved(PhysicsSystem& system, Collider& collider) {
  const int slot = collider.moved_slot;
  if (slot < 0) return;
  system.moved[slot] = system.moved.back();
  system.moved[slot]->moved_slot = slot;
  system.moved.pop_back();
  collider.moved_slot = -1;
}

void ClearMoved(PhysicsSystem& system) {
  for (Collider* collider : system.moved) collider->moved_slot = -1;
  system.moved.clear();
}

// Before a query or a step. A collider's sync cannot move another collider, so the list stays put.
void SyncMoved() {
  PhysicsSystem& system = *physics;
  for (Collider* collider : system.moved) {
    // The slot is reset only after Sync, so if the sync marks this same collider as moved,
    // AddMoved returns early and the vector being walked does not grow.
    collider->Sync();
    collider->moved_slot = -1;
  }
  system.moved.clear();
}

// Leaves `hit` untouched on a miss; it may be null when the caller wants only the answer. A body
// whose owner no longer resolves counts as a miss.
bool ToHit(bool found, const BodyHit& body, RaycastHit* hit) {
  if (!found) return false;
  Collider* collider = ColliderOf(body.owner);
  if (!collider) return false;
  if (hit) *hit = {collider, body.point, body.normal, body.distance};
  return true;
}

// Walks a copy of the component list, since a hook may add or remove components. Both handles are
// tested before each call, so delivery stops once a hook has destroyed the object or the other
// collider.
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

// Does not sync first: a query made directly on the world sees poses as they were last pushed to
// it.
CollisionWorld& Physics::world() { return physics->world; }

void Physics::Register(Collider& collider) {
  collider.transform().AddPoseWatcher(collider);
  auto& colliders = physics->colliders;
  collider.system_slot = static_cast<int>(colliders.size());
  colliders.push_back(&collider);
}

// Leaves the moved list first, ahead of the early return, so that no later sync meets this
// pointer. The slot check then makes sure the entry really is this collider before the last one is
// swapped into its place.
void Physics::Unregister(Collider& collider) {
  RemoveMoved(*physics, collider);
  collider.transform().RemovePoseWatcher(collider);
  auto& colliders = physics->colliders;
  const int slot = collider.system_slot;
  if (slot < 0 || slot >= static_cast<int>(colliders.size()) || colliders[slot] != &collider) return;
  colliders[slot] = colliders.back();
  colliders[slot]->system_slot = slot;
  colliders.pop_back();
  collider.system_slot = -1;
}

// Syncs every registered collider, queued or not, so its cost grows with their number. The queue
// is emptied afterwards, as its entries have just been covered.
void Physics::SyncTransforms() {
  PhysicsSystem& system = *physics;
  for (Collider* collider : system.colliders) collider->Sync();
  ClearMoved(system);
}

void Physics::Simulate(float step) {
  (void)step;  // no dynamics: a step only brings bodies up to date and reports triggers
  PhysicsSystem& system = *physics;
  SyncMoved();
  system.changes.clear();
  system.world.UpdateTriggers(system.changes);
  // A trigger hook may add or remove colliders: the changes were taken first, and each side is looked up
  // again.
  const std::vector<TriggerContact> changes = system.changes;
  // Walks the local copy because a hook that calls Simulate would clear the shared buffer. If
  // either side no longer resolves, the pair is dropped for both.
  for (const TriggerContact& change : changes) {
    Collider* trigger = ColliderOf(change.trigger_owner);
    Collider* other = ColliderOf(change.other_owner);
    if (!trigger || !other) continue;
    const Handle<Collider> trigger_alive(trigger);
    const Handle<Collider> other_alive(other);
    SendTrigger(*trigger, *other, change.entered);
    // The trigger's object hears first, then the other's, each being given the opposite collider.
    // The first round of hooks may have destroyed either one, hence the second test.
    if (trigger_alive && other_alive) SendTrigger(*other, *trigger, change.entered);
  }
}

bool Physics::raysHitTriggers() { return physics->world.rays_hit_triggers; }
void Physics::SetRaysHitTriggers(bool hit) { physics->world.rays_hit_triggers = hit; }
bool Physics::autoSimulation() { return physics->automatic; }
void Physics::SetAutoSimulation(bool automatic) { physics->automatic = automatic; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float max_distance,
                      int layer_mask, TriggerQuery triggers) {
  SyncMoved();
  BodyHit body;
  // The signed mask keeps its bits in the cast: -1 becomes 0xffffffff, which is kAllLayers.
  return ToHit(physics->world.Raycast(origin, direction, max_distance, static_cast<std::uint32_t>(layer_mask),
                                      triggers, &body),
               body, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float max_distance, int layer_mask,
                      TriggerQuery triggers) {
  return Raycast(ray.origin, ray.direction, hit, max_distance, layer_mask, triggers);
}

// Replaces the contents of `hits` and keeps the world's order, nearest first. Bodies without a
// live collider are left out, so the count returned is that of `hits`, not the world's.
int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float max_distance, int layer_mask,
                        TriggerQuery triggers) {
  SyncMoved();
  hits.clear();
  PhysicsSystem& system = *physics;
  system.hits.clear();
  system.world.RaycastAll(ray.origin, ray.direction, max_distance, static_cast<std::uint32_t>(layer_mask),
                          triggers, system.hits);
  for (const BodyHit& body : system.hits)
    if (Collider* collider = ColliderOf(body.owner))
      hits.push_back({collider, body.point, body.normal, body.distance});
  return static_cast<int>(hits.size());
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float max_distance, int layer_mask, TriggerQuery triggers) {
  SyncMoved();
  BodyHit body;
  return ToHit(physics->world.SphereCast(origin, radius, direction, max_distance,
                                         static_cast<std::uint32_t>(layer_mask), triggers, &body),
               body, hit);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& half_extents, const Vector3& direction,
                      RaycastHit* hit, const Quaternion& orientation, float max_distance, int layer_mask,
                      TriggerQuery triggers) {
  SyncMoved();
  BodyHit body;
  // The world takes orientation before direction, the reverse of this function's own order.
  return ToHit(physics->world.BoxCast(center, half_extents, orientation, direction, max_distance,
                                      static_cast<std::uint32_t>(layer_mask), triggers, &body),
               body, hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit* hit, float max_distance, int layer_mask,
                          TriggerQuery triggers) {
  SyncMoved();
  BodyHit body;
  return ToHit(physics->world.CapsuleCast(point1, point2, radius, direction, max_distance,
                                          static_cast<std::uint32_t>(layer_mask), triggers, &body),
               body, hit);
}

namespace {

// Turns the bodies of an overlap into colliders, replacing what `found` held, and empties the
// scratch list for the next query.
int CollidersOf(std::vector<BodyId>& bodies, std::vector<Collider*>& found) {
  found.clear();
  for (const BodyId body : bodies)
    if (Collider* collider = ColliderOf(physics->world.owner(body))) found.push_back(collider);
  bodies.clear();
  return static_cast<int>(found.size());
}

}  // namespace

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& found, int layer_mask,
                           TriggerQuery triggers) {
  SyncMoved();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapSphere(center, radius, static_cast<std::uint32_t>(layer_mask), triggers, system.bodies);
  return CollidersOf(system.bodies, found);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& half_extents, std::vector<Collider*>& found,
                        const Quaternion& orientation, int layer_mask, TriggerQuery triggers) {
  SyncMoved();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapBox(center, half_extents, orientation, static_cast<std::uint32_t>(layer_mask), triggers,
                          system.bodies);
  return CollidersOf(system.bodies, found);
}

int Physics::OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                            std::vector<Collider*>& found, int layer_mask, TriggerQuery triggers) {
  SyncMoved();
  PhysicsSystem& system = *physics;
  system.bodies.clear();
  system.world.OverlapCapsule(point1, point2, radius, static_cast<std::uint32_t>(layer_mask), triggers,
                              system.bodies);
  return CollidersOf(system.bodies, found);
}

// Needs only a yes or no, so it returns the world's answer without resolving any owner.
bool Physics::CheckSphere(const Vector3& center, float radius, int layer_mask, TriggerQuery triggers) {
  SyncMoved();
  return physics->world.CheckSphere(center, radius, static_cast<std::uint32_t>(layer_mask), triggers);
}

}  // namespace ormo::engine
