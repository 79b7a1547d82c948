/*
 * Runs NavMeshAgent components inside the world's frame loop and checks how they drive the
 * transform of the object they sit on. The fixture loads the shared level into a surface
 * component; each test then adds an agent to a hero object and steps frames of 0.05 s. After each
 * test the world is cleared first and the globals are reset after it.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "navigation_level.h"

namespace ormo::engine {
namespace {

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the bake runs once and each test loads its own mesh from the same bytes.
    static const std::vector<std::uint8_t> baked = BakeNavMesh(testing::Level());
    auto* data = Asset::Make<NavMeshData>("Level");
    data->mesh = NavMesh::Load(baked);
    surface = SceneObject::Create("level")->AddComponent<NavMeshSurface>();
    surface->SetNavMeshData(data);
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) World::RunFrame(0.05);
  }
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshAgentTest, WalksItsObjectRoundTheWallAndStopsAtTheLink) {
  SceneObject* hero = SceneObject::Create("hero");
  hero->transform().SetPosition(Vector3(-5, 0, 0));
  auto* agent = hero->AddComponent<NavMeshAgent>();
  agent->SetAutoTraverseOffMeshLink(false);
  agent->SetSpeed(5);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vector3(20, 0, 0)));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  // At most 200 frames of 0.05 s, 10 s in all. Reaching the link ends the loop early, and the
  // assertion after it catches a timeout.
  for (int i = 0; i < 200 && !agent->isOnOffMeshLink(); ++i) {
    Frames(1);
    const Vector3 p = hero->transform().position();
    ASSERT_FALSE(std::abs(p.x) < 0.5f && p.z < 4) << "walked into the wall";
  }
  ASSERT_TRUE(agent->isOnOffMeshLink());
  EXPECT_NEAR(hero->transform().position().x, 9, 0.1f);
  EXPECT_NEAR(agent->currentOffMeshLinkData().end_pos.x, 15, 0.1f);
  EXPECT_GT(hero->transform().forward().x, 0.5f) << "faces the way it walks";
  Frames(10);
  EXPECT_NEAR(hero->transform().position().x, 9, 0.1f) << "waits at the link";
  // Completing the link leaves the agent at x = 15, so 5 units remain and 100 frames give it 5 s
  // for them.
  agent->CompleteOffMeshLink();
  Frames(100);
  EXPECT_NEAR(hero->transform().position().x, 20, 0.2f);
}

TEST_F(NavMeshAgentTest, OwnerLeadsWhenPositionUpdatesAreOff) {
  SceneObject* hero = SceneObject::Create("hero");
  hero->transform().SetPosition(Vector3(-5, 0, 7));
  auto* agent = hero->AddComponent<NavMeshAgent>();
  agent->updatePosition = false;
  agent->SetDestination(Vector3(5, 0, 7));
  Frames(10);
  // Compared exactly: with updatePosition off the transform must not be written at all, while the
  // agent's own position moves on.
  EXPECT_EQ(hero->transform().position(), Vector3(-5, 0, 7));
  EXPECT_GT(agent->nextPosition().x, -5);
}

TEST_F(NavMeshAgentTest, DisabledAgentIsStoppedAndForgetsItsPath) {
  SceneObject* hero = SceneObject::Create("hero");
  hero->transform().SetPosition(Vector3(-5, 0, 7));
  auto* agent = hero->AddComponent<NavMeshAgent>();
  agent->SetDestination(Vector3(5, 0, 7));
  agent->SetEnabled(false);
  EXPECT_TRUE(agent->isStopped());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination(Vector3(5, 0, 7)));
  // Moved while the agent is disabled, so enabling must take the new place and not the old x = -5.
  hero->transform().SetPosition(Vector3(5, 0, -5));
  agent->SetEnabled(true);
  EXPECT_NEAR(agent->nextPosition().x, 5, 0.1f) << "seated again where the object stands";
}

TEST_F(NavMeshAgentTest, WithoutAMeshNothingWalks) {
  surface->SetEnabled(false);
  SceneObject* hero = SceneObject::Create("hero");
  auto* agent = hero->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->isStopped());
  EXPECT_FALSE(agent->SetDestination(Vector3(5, 0, 0)));
  Frames(3);
  EXPECT_EQ(hero->transform().position(), Vector3(0));
}

}  // namespace
}  // namespace ormo::engine
