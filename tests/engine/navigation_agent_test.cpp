/*
 * Steps a bare NavAgent by hand, without scene objects or frames, on the shared level. A typical
 * test warps the agent to a start, sets a destination and then calls Update itself or through
 * Walk, which checks at each step that the agent keeps out of the wall and within its speed. The
 * mesh is global to Navigation, so SetUp installs a fresh one and TearDown takes it away.
 */
#include <gmock/gmock.h>

#include "engine/navigation/nav_agent.h"
#include "navigation_level.h"

namespace ormo::engine {
namespace {

class NavAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::vector<std::uint8_t> baked = BakeNavMesh(testing::Level());
    Navigation::SetMesh(NavMesh::Load(baked));
  }
  void TearDown() override { Navigation::SetMesh(nullptr); }

  // Steps until the agent stands still or `seconds` have passed; fails if it ever enters the wall.
  void Walk(NavAgent& agent, float seconds, float step = 0.05f) {
    for (float t = 0; t < seconds; t += step) {
      agent.Update(step);
      const Vector3& p = agent.next_position();
      // A failed ASSERT leaves only this helper; the caller's checks after Walk still run.
      ASSERT_FALSE(std::abs(p.x) < 0.5f && p.z < 4) << "inside the wall at " << p.x << ", " << p.z;
      ASSERT_LE(glm::length(agent.velocity()), agent.speed + 1e-3f);
      // Standing still counts as arrival only after half a second, because an agent that has just
      // been given a path also starts from rest.
      if (t > 0.5f && glm::length(agent.velocity()) == 0) return;
    }
  }
};

TEST_F(NavAgentTest, WalksRoundTheWallAndStopsAtTheDestination) {
  NavAgent agent;
  ASSERT_TRUE(agent.Warp(Vector3(-5, 1, 0)));
  EXPECT_NEAR(agent.next_position().y, 0, 0.2f);
  ASSERT_TRUE(agent.SetDestination(Vector3(5, 0, 0)));
  EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Complete);
  EXPECT_TRUE(agent.has_path());
  // The straight line is 10 long, but the way leads past z = 4: even by the point (0, 4) it would
  // be 2 * sqrt(41), about 12.8.
  EXPECT_GT(agent.remaining_distance(), 10);
  EXPECT_GT(agent.steering_target().z, 4) << "heads for the wall's end first";

  agent.Update(0.1f);
  EXPECT_NEAR(glm::length(agent.velocity()), agent.acceleration * 0.1f, 1e-3f) << "speeds up";
  Walk(agent, 30);
  EXPECT_LT(glm::distance(agent.next_position(), Vector3(5, 0, 0)), 0.2f);
  EXPECT_LE(agent.remaining_distance(), 0.01f);
}

TEST_F(NavAgentTest, StopsShortByItsStoppingDistance) {
  NavAgent agent;
  agent.stopping_distance = 2;
  agent.Warp(Vector3(-5, 0, 7));
  agent.SetDestination(Vector3(5, 0, 7));
  Walk(agent, 30);
  // The way is 10 long over open ground, so stopping 2 short of x = 5 leaves the agent near x = 3.
  EXPECT_NEAR(agent.next_position().x, 3, 0.3f);
  EXPECT_LE(agent.remaining_distance(), 2);
}

TEST_F(NavAgentTest, WaitsAtALinkUntilItIsCrossed) {
  NavAgent agent;
  agent.auto_traverse_off_mesh_link = false;
  agent.Warp(Vector3(5, 0, 0));
  ASSERT_TRUE(agent.SetDestination(Vector3(20, 0, 0)));
  // The link ahead is known as soon as the path is set, before the first Update.
  EXPECT_TRUE(agent.next_off_mesh_link_data().valid);
  EXPECT_NEAR(agent.next_off_mesh_link_data().end_pos.x, 15, 0.1f);
  Walk(agent, 10);
  ASSERT_TRUE(agent.is_on_off_mesh_link());
  const OffMeshLinkData link = agent.current_off_mesh_link_data();
  EXPECT_NEAR(link.start_pos.x, 9, 0.1f);
  EXPECT_NEAR(link.end_pos.x, 15, 0.1f);
  for (int i = 0; i < 20; ++i) agent.Update(0.1f);
  EXPECT_NEAR(agent.next_position().x, 9, 0.1f) << "waits at the link";

  agent.CompleteOffMeshLink();
  EXPECT_FALSE(agent.is_on_off_mesh_link());
  // The jump to the link's far end happens in CompleteOffMeshLink itself, with no Update in
  // between.
  EXPECT_NEAR(agent.next_position().x, 15, 0.1f);
  Walk(agent, 10);
  EXPECT_NEAR(agent.next_position().x, 20, 0.2f);
}

TEST_F(NavAgentTest, CrossesALinkByItselfWhenAllowed) {
  NavAgent agent;
  agent.Warp(Vector3(5, 0, 0));
  agent.SetDestination(Vector3(20, 0, 0));
  bool crossed = false;
  for (int i = 0; i < 400 && glm::distance(agent.next_position(), Vector3(20, 0, 0)) > 0.2f; ++i) {
    agent.Update(0.05f);
    // Looked at after each step, since the crossing is over by the time the agent arrives.
    crossed |= agent.is_on_off_mesh_link();
  }
  EXPECT_TRUE(crossed);
  EXPECT_LT(glm::distance(agent.next_position(), Vector3(20, 0, 0)), 0.2f);
}

TEST_F(NavAgentTest, PartialPathWithoutTheJumpArea) {
  NavAgent agent;
  // Clears the jump bit alone, so the ground stays open but the link is closed. SetDestination
  // still succeeds, with a path that ends on the near side of the gap.
  agent.area_mask = ~(1 << kJumpArea);
  agent.Warp(Vector3(5, 0, 0));
  ASSERT_TRUE(agent.SetDestination(Vector3(20, 0, 0)));
  EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Partial);
  Walk(agent, 10);
  EXPECT_LT(agent.next_position().x, 10);
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndStands) {
  NavAgent agent;
  agent.Warp(Vector3(-5, 0, 7));
  agent.SetDestination(Vector3(5, 0, 7));
  agent.is_stopped = true;
  for (int i = 0; i < 10; ++i) agent.Update(0.1f);
  EXPECT_NEAR(agent.next_position().x, -5, 1e-3f);
  EXPECT_TRUE(agent.has_path());
  agent.is_stopped = false;
  // The path outlived the stop, so clearing the flag is enough and no new SetDestination is
  // needed.
  agent.Update(0.5f);
  EXPECT_GT(agent.next_position().x, -5);
}

TEST_F(NavAgentTest, MoveIsHeldToTheMesh) {
  NavAgent agent;
  agent.Warp(Vector3(5, 0, 7));
  agent.Move(Vector3(0, 0, 20));
  // From z = 7 a move of 20 would end at z = 27; it is cut off near the ground's edge at z = 10.
  EXPECT_LE(agent.next_position().z, 10);
  EXPECT_GT(agent.next_position().z, 9);
  agent.Move(Vector3(std::nanf(""), 0, 0));
  agent.Move(Vector3(1e30f, 0, 0));
  EXPECT_TRUE(IsFinite(agent.next_position()));
}

TEST_F(NavAgentTest, SettingsThatAreNotNumbersMoveNothingWrong) {
  NavAgent agent;
  agent.Warp(Vector3(-5, 0, 7));
  agent.SetDestination(Vector3(5, 0, 7));
  const float nan = std::nanf("");
  for (float* setting : {&agent.speed, &agent.acceleration, &agent.stopping_distance}) {
    // One setting at a time is spoilt and then put back, so a failure points to that setting
    // alone.
    const float kept = *setting;
    *setting = nan;
    for (int i = 0; i < 5; ++i) agent.Update(0.1f);
    EXPECT_TRUE(IsFinite(agent.next_position()));
    EXPECT_TRUE(IsFinite(agent.velocity()));
    *setting = kept;
  }
  agent.speed = 1e30f;
  agent.acceleration = 1e30f;
  for (int i = 0; i < 5; ++i) agent.Update(0.1f);
  EXPECT_TRUE(IsFinite(agent.next_position()));
  EXPECT_LE(agent.next_position().z, 10.5f) << "still on the mesh";
  // A step of NaN or 1e30 seconds only has to return; the position is not checked afterwards.
  agent.Update(std::nanf(""));
  agent.Update(1e30f);
  EXPECT_FALSE(agent.SetDestination(Vector3(nan, 0, 0)));
}

TEST_F(NavAgentTest, EmptyWorldHasNoPath) {
  Navigation::SetMesh(nullptr);
  NavAgent agent;
  EXPECT_FALSE(agent.Warp(Vector3(0)));
  EXPECT_FALSE(agent.SetDestination(Vector3(5, 0, 0)));
  agent.Update(1);
  EXPECT_FALSE(agent.is_on_nav_mesh());
  EXPECT_FALSE(agent.has_path());
  EXPECT_EQ(agent.next_position(), Vector3(0));
}

}  // namespace
}  // namespace ormo::engine
