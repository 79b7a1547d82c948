/*
 * Builds small collision worlds and checks ray, sweep, overlap and trigger answers against
 * positions worked out by hand from sizes, scales and radii. Each test makes its own
 * CollisionWorld, so nothing carries over from one to the next. A body goes in with a shape, a
 * pose, a layer, a trigger flag and an owner number, and queries then pick bodies by layer mask
 * and trigger mode. Trigger contacts work differently: a change of pose, layer or flag shows up at
 * the next UpdateTriggers, which reports what differs from the call before, so the order of
 * changes and updates matters.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/base/error.h"
#include "engine/physics/collision_world.h"

namespace ormo::engine {
namespace {

constexpr std::uint32_t kAll = CollisionWorld::kAllLayers;
// Leaves the choice to the world's rays_hit_triggers; a query that passes Ignore or Collide
// overrides that setting.
constexpr auto kDefault = TriggerQuery::UseWorldSetting;
const Vector3 kDown{0, -1, 0};

ColliderShape Box(Vector3 size) { return {.type = ColliderShapeType::Box, .size = size}; }
ColliderShape Sphere(float radius) { return {.type = ColliderShapeType::Sphere, .radius = radius}; }
// The scalar part of the quaternion comes first, so 1, 0, 0, 0 means no rotation.
ColliderPose At(Vector3 position, Vector3 scale = Vector3(1)) {
  return {position, Quaternion(1, 0, 0, 0), scale};
}

// A slope rising 1 in 2 along +x, from x = 0 to x = 10, 10 wide in z.
std::shared_ptr<CollisionMesh> Slope() {
  // Both triangles share the diagonal from corner 0 to corner 2. The first one's edges (0, 0, 10)
  // and (10, 5, 10) have the cross product (-50, 100, 0), whose positive y is the side the
  // downward rays come from.
  return std::make_shared<CollisionMesh>(std::vector<Vector3>{{0, 0, -5}, {0, 0, 5}, {10, 5, 5}, {10, 5, -5}},
                                         std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

TEST(CollisionWorld, EmptyWorldMissesCleanly) {
  CollisionWorld world;
  BodyHit hit;
  std::vector<BodyId> bodies;
  std::vector<TriggerContact> changes;
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 1000, kAll, kDefault, &hit));
  EXPECT_FALSE(world.SphereCast(Vector3(0), 1, kDown, 10, kAll, kDefault, &hit));
  EXPECT_EQ(world.OverlapSphere(Vector3(0), 100, kAll, kDefault, bodies), 0);
  world.UpdateTriggers(changes);
  EXPECT_TRUE(changes.empty());
}

TEST(CollisionWorld, RayFindsTheNearestBodyOnTheLayersAsked) {
  CollisionWorld world;
  // The slab is 1 thick and centred at -0.5, so its top is at y = 0. The crate, 2 high and centred
  // at 1, stands on it and reaches y = 2.
  const BodyId ground = world.Add(Box(Vector3(100, 1, 100)), At(Vector3(0, -0.5f, 0)), 3, false, 11);
  const BodyId crate = world.Add(Box(Vector3(2)), At(Vector3(0, 1, 0)), 5, false, 22);

  BodyHit hit;
  // An unlimited ray is legal and still gives a finite distance: from y = 10 down to the crate's
  // top at 2 is 8.
  ASSERT_TRUE(
      world.Raycast(Vector3(0, 10, 0), kDown, std::numeric_limits<float>::infinity(), kAll, kDefault, &hit));
  EXPECT_EQ(hit.body, crate);
  EXPECT_EQ(hit.owner, 22u);
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 1000, 1u << 3, kDefault, &hit));
  EXPECT_EQ(hit.body, ground);
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  // A ray of length 5 ends at y = 5, well above the ground at 0.
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 5, 1u << 3, kDefault, &hit)) << "too short";
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 1000, ~((1u << 3) | (1u << 5)), kDefault, &hit));

  std::vector<BodyHit> all;
  EXPECT_EQ(world.RaycastAll(Vector3(0, 10, 0), kDown, 1000, kAll, kDefault, all), 2);
  // Hits come back nearest first: the crate at distance 8, then the ground at 10, although the
  // ground was added first.
  EXPECT_EQ(all[0].body, crate);
  EXPECT_EQ(all[1].body, ground);

  world.Remove(crate);
  EXPECT_FALSE(world.Contains(crate));
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 1000, kAll, kDefault, &hit));
  EXPECT_EQ(hit.body, ground);
}

TEST(CollisionWorld, TriggersAreMetOnlyWhenAsked) {
  CollisionWorld world;
  world.Add(Box(Vector3(4)), At(Vector3(0)), 0, true, 1);
  // A null hit asks only whether something is met.
  EXPECT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 100, kAll, kDefault, nullptr));
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 100, kAll, TriggerQuery::Ignore, nullptr));
  // Changes only the queries that defer to the world; the explicit Collide below still meets the
  // trigger.
  world.rays_hit_triggers = false;
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 100, kAll, kDefault, nullptr));
  EXPECT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 100, kAll, TriggerQuery::Collide, nullptr));
}

TEST(CollisionWorld, MeshSlopeAndScaledShapes) {
  CollisionWorld world;
  world.Add({.type = ColliderShapeType::Mesh, .mesh = Slope()}, At(Vector3(0)), 0, false, 0);
  BodyHit hit;
  ASSERT_TRUE(world.Raycast(Vector3(4, 100, 0), kDown, 1000, kAll, kDefault, &hit));
  // The slope's height is half of x, so at x = 4 it is 2.
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);

  // A capsule standing on y, 2 high and 0.5 round, scaled twice: 1 round and 4 high.
  const ColliderShape capsule{.type = ColliderShapeType::Capsule, .radius = 0.5f, .height = 2};
  world.Add(capsule, At(Vector3(-20, 0, 0), Vector3(2)), 1, false, 0);
  ASSERT_TRUE(world.Raycast(Vector3(-30, 0, 0), kRight, 100, 1u << 1, kDefault, &hit));
  // The centre at -20 less the scaled radius of 1.
  EXPECT_NEAR(hit.point.x, -21, 1e-2f);
  ASSERT_TRUE(world.Raycast(Vector3(-20, 10, 0), kDown, 100, 1u << 1, kDefault, &hit));
  // Height includes the round ends: half of 4 above the centre is 2. Were it only the straight
  // part, the top would be at 2 + 1 = 3.
  EXPECT_NEAR(hit.point.y, 2, 1e-2f);

  // Indices must name existing vertices, and here 1 is past the single one; the next mesh fails
  // because two indices make no whole triangle.
  EXPECT_THROW(CollisionMesh({{0, 0, 0}}, {0, 0, 1}), Error);
  EXPECT_THROW(CollisionMesh({{0, 0, 0}}, {0, 0}), Error);
}

TEST(CollisionWorld, SweepsStopWhereTheShapeFirstTouches) {
  CollisionWorld world;
  world.Add(Box(Vector3(1, 10, 10)), At(Vector3(10, 0, 0)), 0, false, 0);  // a wall whose face is at x = 9.5
  BodyHit hit;
  ASSERT_TRUE(world.SphereCast(Vector3(0), 1, kRight, 100, kAll, kDefault, &hit));
  // Distance is how far the shape's centre travels, 9.5 - 1 = 8.5, while the point lies on the
  // wall itself.
  EXPECT_NEAR(hit.distance, 8.5f, 0.05f);
  EXPECT_NEAR(hit.point.x, 9.5f, 0.05f);
  // The size given to BoxCast is half extents: 9.5 - 0.5 = 9. Taken as a full size, it would stop
  // at 9.25, outside the tolerance.
  ASSERT_TRUE(
      world.BoxCast(Vector3(0), Vector3(0.5f), Quaternion(1, 0, 0, 0), kRight, 100, kAll, kDefault, &hit));
  EXPECT_NEAR(hit.distance, 9, 0.05f);
  // The two points are the ends of the capsule's inner segment, so only the radius counts along x:
  // 9.5 - 0.5 = 9.
  ASSERT_TRUE(
      world.CapsuleCast(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.5f, kRight, 100, kAll, kDefault, &hit));
  EXPECT_NEAR(hit.distance, 9, 0.05f);
  EXPECT_FALSE(world.SphereCast(Vector3(0, 20, 0), 1, kRight, 100, kAll, kDefault, &hit)) << "passes above";
}

TEST(CollisionWorld, OverlapsListEachTouchingBodyOnce) {
  CollisionWorld world;
  const BodyId near =
      world.Add({.type = ColliderShapeType::Mesh, .mesh = Slope()}, At(Vector3(0)), 2, false, 0);
  const BodyId ball = world.Add(Sphere(1), At(Vector3(1, 0, 0)), 4, false, 0);
  world.Add(Sphere(1), At(Vector3(50, 0, 0)), 4, false, 0);
  std::vector<BodyId> found;
  EXPECT_EQ(world.OverlapSphere(Vector3(0.5f, 0, 0), 1, kAll, kDefault, found), 2);
  EXPECT_THAT(found, ::testing::UnorderedElementsAre(near, ball));
  found.clear();
  // This box lies wholly inside the ball and crosses its surface nowhere, yet it overlaps: shapes
  // count as solid.
  EXPECT_EQ(
      world.OverlapBox(Vector3(1, 0, 0), Vector3(0.2f), Quaternion(1, 0, 0, 0), 1u << 4, kDefault, found), 1);
  // The centres are 1.5 apart and the radii add up to 2, so they touch; the next call differs only
  // in its mask.
  EXPECT_TRUE(world.CheckSphere(Vector3(50, 1.5f, 0), 1, 1u << 4, kDefault));
  EXPECT_FALSE(world.CheckSphere(Vector3(50, 1.5f, 0), 1, 1u << 2, kDefault));
  found.clear();
  EXPECT_EQ(world.OverlapCapsule(Vector3(48, 0, 0), Vector3(52, 0, 0), 0.1f, kAll, kDefault, found), 1);
}

TEST(CollisionWorld, TriggerReportsEntryAndExitOnce) {
  CollisionWorld world;
  const BodyId area = world.Add(Box(Vector3(2)), At(Vector3(0)), 0, true, 7);
  world.Add(Box(Vector3(100, 1, 100)), At(Vector3(0, -10, 0)), 0, false, 0);  // far below: never touches
  const BodyId walker = world.Add(Sphere(0.5f), At(Vector3(-5, 0, 0)), 0, false, 9);

  std::vector<TriggerContact> changes;
  std::vector<std::pair<BodyId, bool>> seen;
  // The area's faces are at x = -1 and 1 and the walker's radius is 0.5, so they touch from about
  // x = -1.5 to 1.5. Several updates in a row find them in contact, and those must report nothing
  // new.
  for (float x = -5; x <= 5; x += 0.5f) {
    world.SetPose(walker, At(Vector3(x, 0, 0)));
    // Emptied before each update, so that seen gets each report once.
    changes.clear();
    world.UpdateTriggers(changes);
    for (const TriggerContact& c : changes) {
      EXPECT_EQ(c.trigger, area);
      EXPECT_EQ(c.trigger_owner, 7u);
      EXPECT_EQ(c.other_owner, 9u);
      seen.emplace_back(c.other, c.entered);
    }
  }
  EXPECT_THAT(seen, ::testing::ElementsAre(std::pair(walker, true), std::pair(walker, false)));

  world.SetPose(walker, At(Vector3(0)));
  changes.clear();
  world.UpdateTriggers(changes);
  ASSERT_EQ(changes.size(), 1u);
  // The walker goes while still inside, with no pose change to explain the exit. The report must
  // still carry its owner number, so that has to outlive the body.
  world.Remove(walker);
  changes.clear();
  world.UpdateTriggers(changes);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].entered) << "a removed body leaves";
  EXPECT_EQ(changes[0].other_owner, 9u);
}

TEST(CollisionWorld, ABodyMovedToAnotherLayerIsMetThereAlone) {
  CollisionWorld world;
  const BodyId crate = world.Add(Box(Vector3(2)), At(Vector3(0)), 3, false, 0);
  world.Add(Box(Vector3(2)), At(Vector3(0, -4, 0)), 5, false, 0);  // already on the layer it moves to
  BodyHit hit;
  // The crate must leave layer 3 and join layer 5 together. There it spans y = -1 to 1, above the
  // other box at -5 to -3, so the ray has to meet it first.
  world.SetLayer(crate, 5);
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, 100, 1u << 3, kDefault, &hit));
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 100, 1u << 5, kDefault, &hit));
  EXPECT_EQ(hit.body, crate);
  std::vector<BodyId> found;
  EXPECT_EQ(world.OverlapSphere(Vector3(0), 0.5f, 1u << 3, kDefault, found), 0);
  EXPECT_EQ(world.OverlapSphere(Vector3(0), 0.5f, 1u << 5, kDefault, found), 1);

  // Given a layer outside the 32, no query mask meets it, but triggers still do.
  world.SetLayer(crate, 40);
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, 100, kAll, TriggerQuery::Collide, &hit));
  EXPECT_NE(hit.body, crate) << "the body below it is met";
  const BodyId area = world.Add(Box(Vector3(1)), At(Vector3(0)), 31, false, 0);
  // Added as a plain body and made a trigger afterwards, it must find the crate already around it.
  // Their layers, 31 and 40, do not keep them apart.
  world.SetTrigger(area, true);
  std::vector<TriggerContact> changes;
  world.UpdateTriggers(changes);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].trigger, area);
  EXPECT_EQ(changes[0].other, crate);
  EXPECT_TRUE(changes[0].entered);

  // A trigger made a plain body again reports its contacts as left, and no more after that.
  world.SetTrigger(area, false);
  changes.clear();
  world.UpdateTriggers(changes);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].entered);
  changes.clear();
  world.UpdateTriggers(changes);
  EXPECT_TRUE(changes.empty());
}

TEST(CollisionWorld, BadNumbersMissAndCrashNothing) {
  const float nan = std::nanf("");
  const float huge = 1e30f;
  CollisionWorld world;
  const BodyId lost = world.Add(Box(Vector3(2)), At(Vector3(nan, 0, 0)), 0, false, 0);
  world.Add(Box(Vector3(nan, huge, -1)), At(Vector3(1000, 0, 0)), 0, false, 0);
  world.Add(Box(Vector3(2)), At(Vector3(0)), 0, false, 0);
  BodyHit hit;
  // Each value serves both as a position and as a direction. The square of 1e30 is beyond what a
  // float holds, so such a direction has no usable length and misses, even where (0, -huge, 0)
  // points straight at the box.
  const Vector3 bad[] = {Vector3(nan, 0, 0), Vector3(huge, 0, 0), Vector3(0, -huge, 0)};
  for (const Vector3& v : bad) {
    EXPECT_FALSE(world.Raycast(v, kDown, 100, kAll, kDefault, &hit));
    EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), v, 100, kAll, kDefault, &hit));
    EXPECT_FALSE(world.SphereCast(v, 1, kDown, 100, kAll, kDefault, &hit));
    EXPECT_FALSE(world.CheckSphere(v, 1, kAll, kDefault));
  }
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), kDown, nan, kAll, kDefault, &hit));
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), Vector3(0), 100, kAll, kDefault, &hit));
  EXPECT_FALSE(world.CheckSphere(Vector3(0), nan, kAll, kDefault));
  // A huge length, unlike a huge direction, is valid: the ray meets the box's top at y = 1.
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), kDown, huge, kAll, kDefault, &hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);

  // The body stayed in the world while its pose was unusable. Now its top is at y = 21, so it is
  // met before the box at the origin.
  world.SetPose(lost, At(Vector3(0, 20, 0)));
  ASSERT_TRUE(world.Raycast(Vector3(0, 100, 0), kDown, 1000, kAll, kDefault, &hit));
  EXPECT_EQ(hit.body, lost) << "a body placed again with good numbers is met";
}

}  // namespace
}  // namespace ormo::engine
