/*
 * Places colliders through scene objects and checks that casts, overlap queries and trigger
 * messages find them as their transforms, layers and active state say. Box builds a ready object,
 * Frame runs one world step of 0.02 s, and TriggerProbe writes what it is told into a shared
 * journal that the tests compare in order. Several tests query again without a frame in between,
 * because a move or a layer change must show at once. The journal is global, so SetUp empties it
 * before each test.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

std::vector<std::string> journal;

// Notes its own object's name, the event and the other object's name. Two probes that meet
// therefore leave two entries, one from each side.
class TriggerProbe : public Component {
 public:
  void OnTriggerEnter(Component& other) override {
    journal.push_back(sceneObject().name() + " enter " + other.sceneObject().name());
  }
  void OnTriggerExit(Component& other) override {
    journal.push_back(sceneObject().name() + " exit " + other.sceneObject().name());
  }
  static void Describe(auto& type) {
    type.Named("TriggerProbe");
    type.Base(of<Component>);
  }
};

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frame() { World::RunFrame(0.02); }

  static SceneObject* Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(at);
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
  }
};

TEST_F(PhysicsComponentsTest, RaysMeetCollidersWhereTheirTransformsAre) {
  // A box 1 high centred at y = -0.5 has its top at y = 0, where the ray from above must end.
  SceneObject* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), 8);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider.get(), ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform(), &ground->transform());
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  // The ground is on layer 8, so a mask with bit 3 alone lets the ray through.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), &hit, 1000, 1 << 3));

  ground->transform().SetPosition(Vector3(0, 4.5f, 0));
  // Twice as high about its centre at 4.5, the box now has its top at 4.5 + 1 = 5.5.
  ground->transform().SetLocalScale(Vector3(1, 2, 1));
  Frame();
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), &hit, 1000, 1 << 8));
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f) << "moved and scaled";

  ground->SetActive(false);
  // Neither a frame nor a sync runs after the object is switched off; the query must miss it at
  // once.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), &hit));
  ground->SetActive(true);
  ground->SetLayer(Physics::kIgnoreRaycastLayer);
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), &hit)) << "not a default raycast layer";
}

TEST_F(PhysicsComponentsTest, AMovingColliderIsMetWhereItStandsWithinAFrame) {
  SceneObject* crate = Box("crate", Vector3(0), Vector3(1));
  Frame();
  // Leaves the crate at x = 3 after moving it in each of three frames, in contrast to the load
  // further down, which rests for 40.
  for (int i = 1; i <= 3; ++i) {
    crate->transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
    Frame();
  }
  // Within one frame, after a first query: moved again, it is met where it now stands.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), &hit));
  // No frame follows this move. A place remembered from the query above would make the ray at x =
  // 8 miss and the one at x = 3 hit.
  crate->transform().SetPosition(Vector3(8, 0, 0));
  ASSERT_TRUE(Physics::Raycast(Vector3(8, 5, 0), Vector3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider.get(), crate->GetComponent<BoxCollider>());
  EXPECT_FALSE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), &hit));

  // One that stood still for long, moved within the frame by its parent.
  SceneObject* cart = SceneObject::Create("cart");
  SceneObject* load = Box("load", Vector3(0, 0, 20), Vector3(1));
  load->transform().SetParent(&cart->transform());
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 20), Vector3(0, -1, 0), &hit));
  // Only the parent is written to; the load must follow it from x = 0 to x = -6.
  cart->transform().SetPosition(Vector3(-6, 0, 0));
  ASSERT_TRUE(Physics::Raycast(Vector3(-6, 5, 20), Vector3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider.get(), load->GetComponent<BoxCollider>());
}

TEST_F(PhysicsComponentsTest, ALayerChangeIsSeenByTheVeryNextQuery) {
  SceneObject* crate = Box("crate", Vector3(0), Vector3(1), 8);
  Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), &hit, 100, 1 << 8));
  // Changed between two queries of one frame: the old bit must stop matching and the new one must
  // match, and the next frame must not undo it.
  crate->SetLayer(9);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), &hit, 100, 1 << 8));
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), &hit, 100, 1 << 9));
  Frame();
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), &hit, 100, 1 << 9));
  std::vector<Collider*> found;
  // The crate lies right at the sphere's centre, so its new layer is the one reason for finding
  // nothing.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 0.5f, found, 1 << 8), 0);
}

TEST_F(PhysicsComponentsTest, TriggerTellsBothSidesOnceOnEntryAndOnExit) {
  SceneObject* area = Box("area", Vector3(0), Vector3(2));
  area->GetComponent<BoxCollider>()->SetTrigger(true);
  area->AddComponent<TriggerProbe>();
  SceneObject* hero = SceneObject::Create("hero");
  hero->AddComponent<CapsuleCollider>();
  hero->AddComponent<TriggerProbe>();
  hero->transform().SetPosition(Vector3(-5, 0, 0));
  // Steps of 0.25 keep the hero inside the area, 2 wide, for several frames in a row, and yet only
  // one entry and one exit may be told.
  for (float x = -5; x <= 5; x += 0.25f) {
    hero->transform().SetPosition(Vector3(x, 0, 0));
    Frame();
  }
  // The order counts too: the area reports before the hero, both on entry and on exit.
  EXPECT_THAT(journal, ::testing::ElementsAre("area enter hero", "hero enter area", "area exit hero",
                                              "hero exit area"));

  journal.clear();
  hero->transform().SetPosition(Vector3(0));
  Frame();
  // Nothing moves apart here. Disabling the capsule alone ends the contact, and both sides still
  // get their exit on the next frame.
  hero->GetComponent<CapsuleCollider>()->SetEnabled(false);
  Frame();
  EXPECT_THAT(journal, ::testing::ElementsAre("area enter hero", "hero enter area", "area exit hero",
                                              "hero exit area"))
      << "a collider switched off leaves";

  journal.clear();
  Physics::SetAutoSimulation(false);
  hero->GetComponent<CapsuleCollider>()->SetEnabled(true);
  // With automatic simulation off, a frame tells the probes nothing, although the capsule is back
  // inside the area. The explicit Simulate then reports the entry, once for each side.
  Frame();
  EXPECT_TRUE(journal.empty());
  Physics::Simulate(0.02f);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsComponentsTest, OverlapsFindCollidersByLayer) {
  Box("near", Vector3(1, 0, 0), Vector3(1), 4);
  Box("other", Vector3(-1, 0, 0), Vector3(1), 5);
  Box("far", Vector3(30, 0, 0), Vector3(1), 4);
  std::vector<Collider*> found;
  // The two close boxes reach to 0.5 from the centre, well within 1.5; the far one begins at x =
  // 29.5.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 1.5f, found), 2);
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 1.5f, found, 1 << 4), 1);
  // The vector was already filled by the wider query, so its first element must now belong to the
  // narrower one.
  EXPECT_EQ(found[0]->sceneObject().name(), "near");
  // The far box ends at y = 0.5. A sphere of 0.6 at y = 1 reaches down to 0.4 and touches it; at y
  // = 2 it reaches only 1.4.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(30, 1, 0), 0.6f));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(30, 2, 0), 0.6f));
}

TEST_F(PhysicsComponentsTest, CopiesOfMeshCollidersHaveTheirTriangles) {
  SceneObject* floor = SceneObject::Create("floor");
  floor->AddComponent<MeshCollider>()->SetTriangles({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}},
                                                    {0, 1, 2, 0, 2, 3});
  auto* copy = static_cast<SceneObject*>(Instantiate(floor));
  // Away from the original, which covers x from -1 to 1, so the ray at x = 10 can meet only the
  // copy's triangles.
  copy->transform().SetPosition(Vector3(10, 2, 0));
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 10, 0), Vector3(0, -1, 0), &hit));
  EXPECT_EQ(hit.collider.get(), copy->GetComponent<MeshCollider>());
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
}

TEST_F(PhysicsComponentsTest, EmptyWorldMissesCleanly) {
  RaycastHit hit;
  std::vector<Collider*> found;
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, -1, 0), &hit));
  EXPECT_FALSE(Physics::SphereCast(Vector3(0), 1, Vector3(0, -1, 0), &hit));
  EXPECT_FALSE(Physics::BoxCast(Vector3(0), Vector3(1), Vector3(0, -1, 0), &hit));
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 100, found), 0);
  // No query has hit anything, so there is no collider to ask, and the answer must be null.
  EXPECT_EQ(hit.transform(), nullptr);
}

}  // namespace
}  // namespace ormo::engine
