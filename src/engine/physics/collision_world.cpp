/*
 * Answers rays, sweeps, overlaps and trigger contacts over a set of bodies, using Bullet for
 * shapes and for exact tests of one pair at a time. Changes to a body's pose, shape or enabled
 * state go through Place, which decides whether the body has a leaf in the BoundsTree and where. A
 * query walks that tree for candidates by box and layer, drops the triggers it does not want and
 * lets Bullet test the rest. Body slots are reused, and a generation tells an old id from the
 * slot's present body. UpdateTriggers compares the touching pairs with those of its previous call
 * and reports the differences.
 */
#include "engine/physics/collision_world.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>

#include "engine/base/error.h"
#include "engine/physics/bounds_tree.h"

namespace ormo::engine {
namespace {

// Bullet needs shapes with some size; smaller ones are made this big.
constexpr float kMinExtent = 1e-4f;
// One layer per bit of the 32-bit masks that queries and tree leaves carry.
constexpr int kLayerCount = 32;

// A body's layer bit in the tree; a body of a layer outside the 32 has none, so that no query mask takes it
// in, while triggers still meet it.
std::uint32_t LayerBits(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0; }

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet takes w last, while the engine's own constructor takes it first, as in the identity
// Quaternion(1, 0, 0, 0).
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
BoundsTree::Box BoxOf(const btVector3& low, const btVector3& high) {
  return {FromBullet(low), FromBullet(high)};
}

// The magnitude is bounded as well as finite, so that sums and products of coordinates further on
// stay finite too.
bool Usable(float value) { return std::isfinite(value) && std::abs(value) <= CollisionWorld::kMaxCoordinate; }
bool Usable(const Vector3& v) { return Usable(v.x) && Usable(v.y) && Usable(v.z); }
// Only finiteness is asked for here; the length does not matter, since rotations are normalized
// where they are used.
bool Usable(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Turns any number into a size Bullet can take: -2 becomes 2, 0 becomes kMinExtent, and NaN or
// infinity becomes kMinExtent as well.
float Extent(float value) {
  return std::isfinite(value) ? Clamp(std::abs(value), kMinExtent, CollisionWorld::kMaxCoordinate)
                              : kMinExtent;
}

// The ray or sweep's reach: zero when it cannot be cast.
float Reach(const Vector3& origin, const Vector3& direction, float max_distance) {
  // NaN is tested by name because it would pass the comparison with 0. An infinite distance is
  // allowed and is cut to kMaxDistance below.
  if (!Usable(origin) || !Usable(direction) || std::isnan(max_distance) || max_distance <= 0) return 0;
  // A direction shorter than about 1e-6 has no dependable heading to normalize.
  if (SquaredMagnitude(direction) < 1e-12f) return 0;
  return std::min(max_distance, CollisionWorld::kMaxDistance);
}

}  // namespace

// Bullet's view of a mesh's triangles and the search tree over them. The view points into the
// mesh's own vectors without copying, so these must neither change nor move while a Shape exists.
// The view is declared before the tree because the tree is built from it and keeps a pointer to
// it.
struct CollisionMesh::Shape {
  btTriangleIndexVertexArray triangles;
  btBvhTriangleMeshShape bvh;

  explicit Shape(CollisionMesh& mesh)
      : triangles(static_cast<int>(mesh.indices_.size() / 3), reinterpret_cast<int*>(mesh.indices_.data()),
                  3 * sizeof(std::uint32_t), static_cast<int>(mesh.vertices_.size()),
                  reinterpret_cast<btScalar*>(mesh.vertices_.data()), sizeof(Vector3)),
        bvh(&triangles, true) {}
};

// Everything is checked before Bullet sees it, since Bullet reads the raw arrays by these indices
// without checking them.
CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Five indices, for example, make one triangle and a part, and are refused.
  if (indices_.size() % 3 != 0)
    throw Error("a collision mesh needs whole triangles, and {} indices make {} and a part", indices_.size(),
                indices_.size() / 3);
  for (const std::uint32_t index : indices_)
    if (index >= vertices_.size())
      throw Error("collision mesh index {} points past its {} vertices", index, vertices_.size());
  for (const Vector3& vertex : vertices_)
    if (!Usable(vertex)) throw Error("a collision mesh vertex lies outside the world");
  // A mesh without triangles is valid but gets no Shape; MakeShape then answers null and a body
  // with this mesh stays out of the tree.
  if (!indices_.empty()) shape_ = std::make_unique<Shape>(*this);
}

// Defined here, below Shape, because destroying a Shape needs its complete type.
CollisionMesh::~CollisionMesh() = default;

// What a move reads and writes comes first, in the first two cache lines: a crowd of moving bodies touches
// little else of them.
struct CollisionWorld::Body {
  // Goes up each time the slot is vacated, so that ids given out before then no longer match.
  std::uint32_t generation = 1;
  bool alive = false;
  bool enabled = true;
  bool trigger = false;
  bool placed = false;  // in the tree
  int layer = 0;
  // -1 while the body is not on that list; kept so that ListTrigger can take it off without a
  // search.
  int trigger_slot = -1;  // in the world's list of triggers
  std::uintptr_t owner = 0;
  ColliderPose pose;
  std::unique_ptr<btCollisionShape> shape;
  // Kept to rebuild the shape when the scale changes. Its mesh pointer also keeps alive the search
  // tree that a scaled mesh shape points into.
  ColliderShape desc;
  // Carries the way back from Bullet's results: the user pointer is this Body, user index its slot
  // and user index 2 its generation.
  btCollisionObject object;
};

// Which bodies a query may meet.
struct CollisionWorld::Filter {
  // Handed to the tree's walk, while the trigger flag is tested body by body.
  std::uint32_t layer_mask;
  bool triggers;

  Filter(const CollisionWorld& world, std::uint32_t mask, TriggerQuery query)
      : layer_mask(mask),
        triggers(query == TriggerQuery::Collide ||
                 (query == TriggerQuery::UseWorldSetting && world.rays_hit_triggers)) {}

  // The tree's walk has taken the layers into account already.
  bool Admits(const Body& body) const { return !body.trigger || triggers; }
};

struct CollisionWorld::Impl {
  // Declared before the dispatcher and the pair world, which keep pointers to it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  // Holds no body: its dispatcher finds the contact tests of a pair, its broadphase is never asked.
  btNullPairCache no_pairs;
  btDbvtBroadphase no_broadphase{&no_pairs};
  btCollisionWorld pairs{&dispatcher, &no_broadphase, &configuration};
  // Every body that takes part, by index; rays, sweeps and overlaps walk it by layer.
  BoundsTree tree;
  // Held by pointer so that a Body keeps its address when the list grows: the trigger list and
  // Bullet's user pointers refer to it.
  std::vector<std::unique_ptr<Body>> bodies;
  // Slots of removed bodies, the last one vacated being reused first.
  std::vector<std::uint32_t> free;
  // The live trigger bodies, which UpdateTriggers visits, so that bodies that are no trigger cost it
  // nothing.
  std::vector<Body*> triggers;

  // For indices that come from the tree, which holds live bodies only; ids from callers go through
  // Find.
  Body& At(std::uint32_t index) const { return *bodies[index]; }

  // Calls `test(body, from, to)` for each body that the filter admits and that the segment, or the shape
  // swept along it (turned by `turn`, with `shape` its bounds about its origin), may meet; `test` answers
  // the fraction of the segment that is still to be searched.
  template <class Test>
  void Cast(const btVector3& from, const btVector3& to, const btQuaternion& turn,
            const BoundsTree::Box& shape, const Filter& filter, Test test) {
    const btTransform start(turn, from), end(turn, to);
    tree.Cast(FromBullet(from), FromBullet(to), shape, filter.layer_mask, [&](std::uint32_t index) -> float {
      Body& body = At(index);
      // Answering 1 for a body that is passed over shortens nothing, because the tree takes the
      // smaller of this and its present limit.
      return filter.Admits(body) ? test(body, start, end) : 1;
    });
  }
  template <class Test>
  void Cast(const btVector3& from, const btVector3& to, const BoundsTree::Box& shape, const Filter& filter,
            Test test) {
    Cast(from, to, btQuaternion::getIdentity(), shape, filter, test);
  }

  // Takes the leaf out and clears the flag together; Place relies on the flag to choose between
  // moving a leaf and inserting one.
  void Leave(Body& body) {
    tree.Remove(static_cast<std::uint32_t>(body.object.getUserIndex()));
    body.placed = false;
  }

  // One touching pair. The owners are copied in, so that the end of a contact can still name them
  // once a body has been removed. The generations are part of the key, so a new body in a reused
  // slot counts as a different partner.
  struct Contact {
    BodyId trigger, other;
    std::uintptr_t trigger_owner, other_owner;
    auto key() const { return std::tuple(trigger.index, trigger.generation, other.index, other.generation); }
  };
  // The first holds the pairs of the last update, sorted by key; the second is filled by the next
  // one and then swapped in, so that both keep their capacity.
  std::vector<Contact> contacts, scratch;
};

namespace {

BodyId IdOf(const btCollisionObject* object) {
  return {static_cast<std::uint32_t>(object->getUserIndex()),
          static_cast<std::uint32_t>(object->getUserIndex2())};
}

}  // namespace

// Builds the Bullet shape for a description at a given scale, about the shape's own centre; Place
// adds the centre's offset. Null means there is nothing to collide with.
std::unique_ptr<btCollisionShape> CollisionWorld::MakeShape(const ColliderShape& desc, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  switch (desc.type) {
    case ColliderShapeType::Box:
      // Bullet takes half extents: a size of 2 at scale 3 gives 3.
      return std::make_unique<btBoxShape>(btVector3(
          Extent(desc.size.x * s.x / 2), Extent(desc.size.y * s.y / 2), Extent(desc.size.z * s.z / 2)));
    case ColliderShapeType::Sphere:
      // A Bullet sphere stays round, so the largest scale counts: radius 0.5 at scale (1, 2, 3)
      // gives 1.5.
      return std::make_unique<btSphereShape>(Extent(desc.radius * std::max({s.x, s.y, s.z})));
    case ColliderShapeType::Capsule: {
      const int axis = std::clamp(desc.direction, 0, 2);
      // The larger scale of the two axes across the capsule: for axis 1 these are 2 and 0.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = Extent(desc.radius * across);
      // Bullet wants the length between the centres of the round ends. Height 2 with radius 0.5
      // leaves 1; height 0.5 would leave -0.5, so kMinExtent is used and the capsule is all but a
      // sphere.
      const float length = std::max(kMinExtent, Extent(desc.height * s[axis]) - 2 * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
      return std::make_unique<btCapsuleShape>(radius, length);
    }
    case ColliderShapeType::Mesh:
      if (!desc.mesh || !desc.mesh->shape_) return nullptr;
      // The scaled shape refers to the mesh's search tree instead of building its own, so bodies
      // that share a mesh share the tree, and a change of scale stays cheap.
      return std::make_unique<btScaledBvhTriangleMeshShape>(
          &desc.mesh->shape_->bvh, btVector3(Extent(scale.x), Extent(scale.y), Extent(scale.z)));
  }
  return nullptr;
}

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}

CollisionWorld::~CollisionWorld() = default;

// The gate for ids from callers: null for an empty id, an index out of range, a removed body or an
// old generation. Once a body in slot 3 with generation 1 is removed, the next body there has
// generation 2 and the old id finds nothing.
CollisionWorld::Body* CollisionWorld::Find(BodyId id) const {
  if (!id || id.index >= impl_->bodies.size()) return nullptr;
  Body* body = impl_->bodies[id.index].get();
  return body->alive && body->generation == id.generation ? body : nullptr;
}

// Keeps the body on the list of triggers while it is a live trigger, and off it otherwise.
void CollisionWorld::ListTrigger(Body& body) {
  std::vector<Body*>& triggers = impl_->triggers;
  const bool wanted = body.alive && body.trigger;
  if (wanted && body.trigger_slot < 0) {
    body.trigger_slot = static_cast<int>(triggers.size());
    triggers.push_back(&body);
  } else if (!wanted && body.trigger_slot >= 0) {
    // The last trigger fills the gap, so the list's order is not kept. If the body is itself the
    // last one, these lines write its own slot back, which is why its slot is set to -1 only at
    // the end.
    triggers[body.trigger_slot] = triggers.back();
    triggers[body.trigger_slot]->trigger_slot = body.trigger_slot;
    triggers.pop_back();
    body.trigger_slot = -1;
  }
}

bool CollisionWorld::Contains(BodyId body) const { return Find(body) != nullptr; }
std::uintptr_t CollisionWorld::owner(BodyId body) const {
  const Body* found = Find(body);
  return found ? found->owner : 0;
}

// Puts the body in the world, or takes it out, as its state asks, with its shape and place up to date.
// `moved` is how far it went since it was last placed.
void CollisionWorld::Place(Body& body, const Vector3& moved) {
  // A body that fails one of these tests still exists and keeps its id; it is merely out of the
  // tree, and a later change that passes them all puts it back.
  const bool wanted = body.alive && body.enabled && body.shape && Usable(body.pose.position) &&
                      Usable(body.pose.rotation) && Usable(body.pose.scale);
  if (body.placed && !wanted) impl_->Leave(body);
  if (!wanted) return;
  const Quaternion rotation = Normalize(body.pose.rotation);
  // The Bullet object sits at the shape's middle, not at the scene object's origin. With position
  // (10, 0, 0), centre (1, 0, 0), scale 2 and no rotation it lies at (12, 0, 0).
  const Vector3 center = body.pose.position + rotation * (body.desc.center * body.pose.scale);
  if (body.object.getCollisionShape() != body.shape.get()) body.object.setCollisionShape(body.shape.get());
  // Set in place: the setter also counts a revision that nothing here reads, in a line of its own.
  body.object.getWorldTransform() = btTransform(ToBullet(rotation), ToBullet(center));
  btVector3 low, high;
  body.shape->getAabb(body.object.getWorldTransform(), low, high);
  const auto index = static_cast<std::uint32_t>(body.object.getUserIndex());
  if (body.placed) {
    // Two usable positions can lie further apart than kMaxCoordinate; such a jump is passed on as
    // no motion, so that the leaf's box is not stretched along it.
    impl_->tree.Move(index, BoxOf(low, high), Usable(moved) ? moved : Vector3(0));
  } else {
    // The layer is read at insertion, which is why SetLayer need only store it for a body that is
    // not in the tree.
    impl_->tree.Insert(index, BoxOf(low, high), LayerBits(body.layer));
    body.placed = true;
  }
}

// The body gets an id and is counted even when Place keeps it out of the tree, for lack of a shape
// or for an unusable pose. A reused slot still holds its former body's state, so each field a
// caller can set is written again; the generation is left alone, as Remove has already raised it.
BodyId CollisionWorld::Add(const ColliderShape& shape, const ColliderPose& pose, int layer, bool trigger,
                           std::uintptr_t owner) {
  std::uint32_t index;
  if (!impl_->free.empty()) {
    index = impl_->free.back();
    impl_->free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl_->bodies.size());
    impl_->bodies.push_back(std::make_unique<Body>());
  }
  Body& body = *impl_->bodies[index];
  body.alive = true;
  body.enabled = true;
  body.desc = shape;
  body.pose = pose;
  body.layer = layer;
  body.trigger = trigger;
  body.owner = owner;
  body.shape = MakeShape(shape, pose.scale);
  body.object.setUserPointer(&body);
  // Must be set before Place, which names the tree's leaf by this index.
  body.object.setUserIndex(static_cast<int>(index));
  body.object.setUserIndex2(static_cast<int>(body.generation));
  Place(body);
  ListTrigger(body);
  ++count_;
  return {index, body.generation};
}

void CollisionWorld::Remove(BodyId id) {
  Body* body = Find(id);
  if (!body) return;
  // Cleared first, since this is what makes Place take the leaf out and ListTrigger drop the body.
  // Both must happen before the shape is freed, so that no query can reach a body without one.
  body->alive = false;
  Place(*body);
  ListTrigger(*body);
  body->shape.reset();
  body->desc.mesh.reset();
  body->object.setUserPointer(nullptr);
  // On wrapping round, 0 is skipped, so no live body ever carries generation 0.
  if (++body->generation == 0) body->generation = 1;
  impl_->free.push_back(id.index);
  --count_;
}

void CollisionWorld::SetPose(BodyId id, const ColliderPose& pose) {
  Body* body = Find(id);
  if (!body) return;
  const bool rescale = pose.scale != body->pose.scale;
  // Taken before the pose is overwritten; the tree uses it to extend the leaf's box ahead of the
  // motion.
  const Vector3 moved = pose.position - body->pose.position;
  body->pose = pose;
  if (rescale) {
    // The size is part of the Bullet shape, so a new scale needs a new shape. Leaving first makes
    // Place insert a fresh leaf that fits it, instead of moving one sized for the old shape.
    if (body->placed) impl_->Leave(*body);
    body->shape = MakeShape(body->desc, pose.scale);
  }
  Place(*body, moved);
}

void CollisionWorld::SetShape(BodyId id, const ColliderShape& shape) {
  Body* body = Find(id);
  if (!body) return;
  if (body->placed) impl_->Leave(*body);
  body->desc = shape;
  body->shape = MakeShape(shape, body->pose.scale);
  Place(*body);
}

void CollisionWorld::SetLayer(BodyId id, int layer) {
  Body* body = Find(id);
  if (!body || body->layer == layer) return;
  body->layer = layer;
  // Only the leaf's layer bits change; its box stays where it is.
  if (body->placed) impl_->tree.SetLayers(static_cast<std::uint32_t>(id.index), LayerBits(layer));
}
void CollisionWorld::SetTrigger(BodyId id, bool trigger) {
  if (Body* body = Find(id)) {
    // The tree needs no change: queries read this flag from the body as they meet it.
    body->trigger = trigger;
    ListTrigger(*body);
  }
}
void CollisionWorld::SetEnabled(BodyId id, bool enabled) {
  if (Body* body = Find(id); body && body->enabled != enabled) {
    // A disabled trigger stays on the trigger list, but UpdateTriggers skips it while it is out of
    // the tree, so its contacts end at the next update.
    body->enabled = enabled;
    Place(*body);
  }
}

bool CollisionWorld::Raycast(const Vector3& origin, const Vector3& direction, float max_distance,
                             std::uint32_t layer_mask, TriggerQuery triggers, BodyHit* hit) const {
  const float reach = Reach(origin, direction, max_distance);
  if (reach <= 0 || count_ == 0) return false;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + Normalize(direction) * reach);
  btCollisionWorld::ClosestRayResultCallback nearest(from, to);
  // The callback keeps the nearest fraction so far, and handing it back shortens the tree's
  // segment: after a hit at 0.25, boxes entered beyond a quarter of the way are no longer visited.
  impl_->Cast(from, to, {}, Filter(*this, layer_mask, triggers),
              [&](Body& body, const btTransform& start, const btTransform& end) {
                btCollisionWorld::rayTestSingle(start, end, &body.object, body.shape.get(),
                                                body.object.getWorldTransform(), nearest);
                return nearest.m_closestHitFraction;
              });
  if (!nearest.hasHit()) return false;
  if (hit) {
    hit->body = IdOf(nearest.m_collisionObject);
    hit->owner = static_cast<const Body*>(nearest.m_collisionObject->getUserPointer())->owner;
    hit->point = FromBullet(nearest.m_hitPointWorld);
    hit->normal = Normalize(FromBullet(nearest.m_hitNormalWorld));
    // Fractions run along the reach, not the direction as given: 0.25 of a reach of 40 is a
    // distance of 10.
    hit->distance = nearest.m_closestHitFraction * reach;
  }
  return true;
}

int CollisionWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                               std::uint32_t layer_mask, TriggerQuery triggers,
                               std::vector<BodyHit>& hits) const {
  const float reach = Reach(origin, direction, max_distance);
  if (reach <= 0 || count_ == 0) return 0;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + Normalize(direction) * reach);
  const std::size_t first = hits.size();
  // Gathers hits instead of narrowing down to one. It never lowers m_closestHitFraction, which
  // therefore stays at 1, so neither Bullet nor the tree's walk stops short of farther bodies.
  struct Every : btCollisionWorld::RayResultCallback {
    std::vector<BodyHit>& out;
    btVector3 from, to;
    float reach;
    Every(std::vector<BodyHit>& o, const btVector3& a, const btVector3& b, float r)
        : out(o), from(a), to(b), reach(r) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
      const btCollisionObject* object = result.m_collisionObject;
      // Bullet says which space the normal is in; a local one is turned by the body's rotation.
      const btVector3 normal = normal_in_world
                                   ? result.m_hitNormalLocal
                                   : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      const BodyId id = IdOf(object);
      const float fraction = result.m_hitFraction;
      // A mesh reports each triangle it crosses: keep the nearest per body.
      for (BodyHit& earlier : out)
        if (earlier.body == id) {
          // Triangles come in no order of distance. If a mesh is crossed at 0.6 and then at 0.2,
          // the one entry ends up with the values of 0.2.
          if (fraction * reach < earlier.distance) {
            earlier.point = FromBullet(from.lerp(to, fraction));
            earlier.normal = Normalize(FromBullet(normal));
            earlier.distance = fraction * reach;
          }
          return m_closestHitFraction;
        }
      out.push_back({id, static_cast<const Body*>(object->getUserPointer())->owner,
                     FromBullet(from.lerp(to, fraction)), Normalize(FromBullet(normal)), fraction * reach});
      return m_closestHitFraction;
    }
  } every(hits, from, to, reach);
  impl_->Cast(from, to, {}, Filter(*this, layer_mask, triggers),
              [&](Body& body, const btTransform& start, const btTransform& end) {
                btCollisionWorld::rayTestSingle(start, end, &body.object, body.shape.get(),
                                                body.object.getWorldTransform(), every);
                return every.m_closestHitFraction;
              });
  // The walk meets bodies in no set order, so this call's entries are sorted nearest first; those
  // before `first` keep their places.
  std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
            [](const BodyHit& a, const BodyHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size() - first);
}

// Shared by the sphere, box and capsule casts: moves a convex shape, turned but not turning, along
// the direction and finds the first body it meets.
bool CollisionWorld::Sweep(const btConvexShape& shape, const Vector3& from, const Quaternion& orientation,
                           const Vector3& direction, float max_distance, std::uint32_t layer_mask,
                           TriggerQuery triggers, BodyHit* hit) const {
  const float reach = Reach(from, direction, max_distance);
  if (reach <= 0 || count_ == 0 || !Usable(orientation)) return false;
  const btQuaternion turn = ToBullet(Normalize(orientation));
  const btVector3 start = ToBullet(from);
  const btVector3 end = ToBullet(from + Normalize(direction) * reach);
  btCollisionWorld::ClosestConvexResultCallback nearest(start, end);
  btVector3 low, high;
  // The bounds are taken with the rotation but at the origin, because the tree grows each leaf's
  // box by them and then tests a plain segment.
  shape.getAabb(btTransform(turn), low, high);
  impl_->Cast(start, end, turn, BoxOf(low, high), Filter(*this, layer_mask, triggers),
              [&](Body& body, const btTransform& from_pose, const btTransform& to_pose) {
                btCollisionWorld::objectQuerySingle(&shape, from_pose, to_pose, &body.object,
                                                    body.shape.get(), body.object.getWorldTransform(),
                                                    nearest, 0);
                // As for rays, the nearest fraction so far cuts the rest of the walk short.
                return nearest.m_closestHitFraction;
              });
  if (!nearest.hasHit()) return false;
  if (hit) {
    hit->body = IdOf(nearest.m_hitCollisionObject);
    hit->owner = static_cast<const Body*>(nearest.m_hitCollisionObject->getUserPointer())->owner;
    hit->point = FromBullet(nearest.m_hitPointWorld);
    hit->normal = Normalize(FromBullet(nearest.m_hitNormalWorld));
    hit->distance = nearest.m_closestHitFraction * reach;
  }
  return true;
}

bool CollisionWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                float max_distance, std::uint32_t layer_mask, TriggerQuery triggers,
                                BodyHit* hit) const {
  const btSphereShape sphere(Extent(radius));
  return Sweep(sphere, origin, Quaternion(1, 0, 0, 0), direction, max_distance, layer_mask, triggers, hit);
}

bool CollisionWorld::BoxCast(const Vector3& center, const Vector3& half_extents,
                             const Quaternion& orientation, const Vector3& direction, float max_distance,
                             std::uint32_t layer_mask, TriggerQuery triggers, BodyHit* hit) const {
  const btBoxShape box(btVector3(Extent(half_extents.x), Extent(half_extents.y), Extent(half_extents.z)));
  return Sweep(box, center, orientation, direction, max_distance, layer_mask, triggers, hit);
}

namespace {

// A capsule between two points: its middle, its turn from the y axis and the length between the points.
void CapsuleBetween(const Vector3& p1, const Vector3& p2, Vector3& middle, Quaternion& turn, float& length) {
  middle = (p1 + p2) * 0.5f;
  const Vector3 axis = p2 - p1;
  length = glm::length(axis);
  // Points closer than kMinExtent give no dependable axis to divide by, and a capsule that short
  // is almost a sphere, so its turn hardly matters. Otherwise (0, 0, 0) and (4, 0, 0) give middle
  // (2, 0, 0), length 4 and the turn from y to x.
  turn = length > kMinExtent ? FromToRotation(kUp, axis / length) : Quaternion(1, 0, 0, 0);
}

}  // namespace

bool CollisionWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, float max_distance, std::uint32_t layer_mask,
                                 TriggerQuery triggers, BodyHit* hit) const {
  // The ends are checked here because Sweep sees only the middle, which can be usable when they
  // are not: two ends far out on opposite sides have their middle near 0.
  if (!Usable(point1) || !Usable(point2)) return false;
  Vector3 middle;
  Quaternion turn;
  float length;
  CapsuleBetween(point1, point2, middle, turn, length);
  // The length between the points goes in unreduced, as Bullet's capsule height leaves out the
  // round ends.
  const btCapsuleShape capsule(Extent(radius), Extent(length));
  return Sweep(capsule, middle, turn, direction, max_distance, layer_mask, triggers, hit);
}

// Shared by the overlap queries: appends each body the shape touches and answers how many it
// added. The probe is a temporary object that never enters the tree, so it cannot find itself.
int CollisionWorld::Overlap(btCollisionShape& shape, const Vector3& center, const Quaternion& orientation,
                            std::uint32_t layer_mask, TriggerQuery triggers,
                            std::vector<BodyId>& bodies) const {
  if (count_ == 0 || !Usable(center) || !Usable(orientation)) return 0;
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(ToBullet(Normalize(orientation)), ToBullet(center)));
  const std::size_t first = bodies.size();
  struct Touching : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::vector<BodyId>& out;
    std::size_t first;
    Touching(const btCollisionObject* p, std::vector<BodyId>& o, std::size_t s)
        : probe(p), out(o), first(s) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      // Bullet can also report points that are still a little apart; only touching or penetrating
      // ones count.
      if (point.getDistance() > 0) return 0;
      // Bullet may hand over the pair in either order, so the other body is whichever is not the
      // probe.
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      const BodyId id = IdOf(other);
      // A pair can give several contact points, and a body is listed once per call. The search
      // starts at `first`, so entries from earlier calls do not hide a body.
      if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), id) == out.end())
        out.push_back(id);
      return 0;
    }
  } touching(&probe, bodies, first);
  const Filter filter(*this, layer_mask, triggers);
  btVector3 low, high;
  shape.getAabb(probe.getWorldTransform(), low, high);
  impl_->tree.Overlap(BoxOf(low, high), layer_mask, false, [&](std::uint32_t index) {
    Body& body = impl_->At(index);
    // The leaves' boxes have a margin, so meeting one only makes a body a candidate; the exact
    // test decides.
    if (filter.Admits(body)) impl_->pairs.contactPairTest(&probe, &body.object, touching);
  });
  return static_cast<int>(bodies.size() - first);
}

int CollisionWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t layer_mask,
                                  TriggerQuery triggers, std::vector<BodyId>& bodies) const {
  // Written this way round so that NaN is refused along with negative radii. Zero passes and tests
  // a sphere of kMinExtent, in effect a point.
  if (!(radius >= 0)) return 0;
  btSphereShape sphere(Extent(radius));
  return Overlap(sphere, center, Quaternion(1, 0, 0, 0), layer_mask, triggers, bodies);
}

int CollisionWorld::OverlapBox(const Vector3& center, const Vector3& half_extents,
                               const Quaternion& orientation, std::uint32_t layer_mask, TriggerQuery triggers,
                               std::vector<BodyId>& bodies) const {
  btBoxShape box(btVector3(Extent(half_extents.x), Extent(half_extents.y), Extent(half_extents.z)));
  return Overlap(box, center, orientation, layer_mask, triggers, bodies);
}

int CollisionWorld::OverlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                   std::uint32_t layer_mask, TriggerQuery triggers,
                                   std::vector<BodyId>& bodies) const {
  if (!Usable(point1) || !Usable(point2) || !(radius >= 0)) return 0;
  Vector3 middle;
  Quaternion turn;
  float length;
  CapsuleBetween(point1, point2, middle, turn, length);
  btCapsuleShape capsule(Extent(radius), Extent(length));
  return Overlap(capsule, middle, turn, layer_mask, triggers, bodies);
}

bool CollisionWorld::CheckSphere(const Vector3& center, float radius, std::uint32_t layer_mask,
                                 TriggerQuery triggers) const {
  // Kept between calls so that repeated checks need not allocate, with one list per thread.
  thread_local std::vector<BodyId> found;
  found.clear();
  return OverlapSphere(center, radius, layer_mask, triggers, found) > 0;
}

// Collects the pairs touching now, sorts them, and merges them against the previous call's list.
// Changes are appended, all ends before all starts. Contacts that begin and end between two calls
// are not seen.
void CollisionWorld::UpdateTriggers(std::vector<TriggerContact>& changes) {
  using Contact = Impl::Contact;
  std::vector<Contact>& now = impl_->scratch;
  now.clear();
  for (Body* listed : impl_->triggers) {
    Body& trigger = *listed;
    // Listed but out of the tree, for instance because it is disabled: it adds no pairs, so those
    // it had are reported as ended below.
    if (!trigger.placed) continue;
    const BodyId trigger_id = IdOf(&trigger.object);
    struct Touching : btCollisionWorld::ContactResultCallback {
      Body& trigger;
      BodyId trigger_id;
      std::vector<Contact>& out;
      std::size_t first;
      Touching(Body& t, BodyId id, std::vector<Contact>& o)
          : trigger(t), trigger_id(id), out(o), first(o.size()) {}
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == &trigger.object ? b->getCollisionObject() : a->getCollisionObject();
        const BodyId id = IdOf(other);
        // Only this trigger's own entries, from `first` on, are searched for repeats; another
        // trigger may well touch the same body.
        for (std::size_t i = first; i < out.size(); ++i)
          if (out[i].other == id) return 0;
        out.push_back(
            {trigger_id, id, trigger.owner, static_cast<const Body*>(other->getUserPointer())->owner});
        return 0;
      }
    } touching(trigger, trigger_id, now);
    btVector3 low, high;
    trigger.shape->getAabb(trigger.object.getWorldTransform(), low, high);
    // Triggers meet bodies of every layer, and of none.
    impl_->tree.Overlap(BoxOf(low, high), 0, true, [&](std::uint32_t index) {
      Body& other = impl_->At(index);
      // Two triggers make one pair, reported by the one with the lower index.
      if (&other == &trigger || (other.trigger && index < trigger_id.index)) return;
      // With triggers 3 and 7, 7 passes over 3 above, and 3 tests 7 here. A body that is no
      // trigger has no turn of its own, so it is tested whatever its index.
      impl_->pairs.contactPairTest(&trigger.object, &other.object, touching);
    });
  }
  // Both merges below walk two lists in step, so they need this order; the previous list already
  // has it from its own update.
  std::sort(now.begin(), now.end(), [](const Contact& a, const Contact& b) { return a.key() < b.key(); });

  const std::vector<Contact>& before = impl_->contacts;
  auto less = [](const Contact& a, const Contact& b) { return a.key() < b.key(); };
  auto report = [&](const Contact& c, bool entered) {
    changes.push_back({c.trigger, c.other, c.trigger_owner, c.other_owner, entered});
  };
  // Pairs found before but not now have ended. With A and B before and B and C now, this loop
  // reports A as left and the next one C as entered, while B is passed over in both.
  for (std::size_t i = 0, j = 0; i < before.size(); ++i) {
    while (j < now.size() && less(now[j], before[i])) ++j;
    if (j == now.size() || less(before[i], now[j])) report(before[i], false);
  }
  for (std::size_t i = 0, j = 0; i < now.size(); ++i) {
    while (j < before.size() && less(before[j], now[i])) ++j;
    if (j == before.size() || less(now[i], before[j])) report(now[i], true);
  }
  // Comes last because `before` refers to the list being replaced. The old one becomes the scratch
  // list, which the next call clears.
  impl_->contacts.swap(now);
}

}  // namespace ormo::engine
