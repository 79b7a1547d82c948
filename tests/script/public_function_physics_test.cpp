// PublicFunction's ground, physics and navigation queries against colliders and a baked mesh.
#include <gmock/gmock.h>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

// Puts box colliders or a baked navigation mesh in place and lets Lua query them through
// PublicFunction: ground rays, box probes, paths, straight moves and agent tests. The collider
// tests first run a script that defines the global Box, which later scripts in the same machine
// call; the navigation tests first bake a level and make it the current mesh. Distances are chosen
// so that a wrong mask, tolerance or height changes the answer.
class PublicFunctionPhysicsTest : public test::LuaTest {
 protected:
  // A quad over [x0, x1] x [z0, z1] at height h, of one area.
  static void Quad(engine::NavMeshSource& source, float x0, float x1, float z0, float z1, float h, int area) {
    // Read before the vertices are added, because the indices are counted from it: a second quad
    // starts at 4 and gives triangles 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<uint32_t>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), {{x0, h, z0}, {x1, h, z0}, {x1, h, z1}, {x0, h, z1}});
    source.indices.insert(source.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    // One area for each triangle, hence two for a quad; the list has to keep step with the
    // indices.
    source.areas.insert(source.areas.end(), 2, static_cast<uint8_t>(area));
  }
  // At height h: a floor over [-10, 10] split by a strip of "Water" across x in [-1, 1], and an island
  // over [20, 30] that no walk reaches.
  static void NavLevel(float h) {
    engine::NavMeshSource level;
    Quad(level, -10, -1, -10, 10, h, engine::kWalkableArea);
    Quad(level, -1, 1, -10, 10, h, kWater);
    Quad(level, 1, 10, -10, 10, h, engine::kWalkableArea);
    Quad(level, 20, 30, -5, 5, h, engine::kWalkableArea);
    // Gives the strip the name by which the scripts' filters leave it out.
    level.area_names = {{kWater, "Water"}};
    engine::Navigation::SetMesh(engine::NavMesh::Load(engine::BakeNavMesh(level)));
  }
  static constexpr int kWater = 3;

  // Lua that makes a box collider; `layer` 8 is "Walkable".
  static constexpr const char* kBoxes = R"(
    function Box(x, y, z, sx, sy, sz, layer)
      local object = Engine.SceneObject("box")
      object.layer = layer
      object.transform.position = Engine.Vector3(x, y, z)
      object:AddComponent(Engine.BoxCollider).size = Engine.Vector3(sx, sy, sz)
      return object
    end
  )";
};

// MAP_MASK is 256, or 1 << 8, the layer of the ground box. RaycastLayerMask takes the layers to
// leave out instead: 0 leaves out none and hits the roof at 10 + 0.5, 1 drops layer 0 and reaches
// the ground at 1.5 + 0.5, and -1 drops everything. From 2000 the roof is 1989.5 away, beyond the
// masked ray but not the plain one.
TEST_F(PublicFunctionPhysicsTest, GroundRaysSeeOnlyWhatTheirMasksLetThrough) {
  ASSERT_EQ(Fails(kBoxes), "");
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    Box(0, 1.5, 0, 10, 1, 10, 8)   -- walkable ground, top at 2
    Box(0, 10, 0, 2, 1, 2, 0)      -- a roof on the default layer, top at 10.5
    assert(P.MAP_MASK == 256)

    local ground = P.GetHitGroundPoint(0, 0)
    assert(math.abs(ground.y - 2) < 1e-2, "the roof is not walkable")
    local hole = P.GetHitGroundPoint(20, 0)
    assert(hole.x == 20 and hole.y == -1 and hole.z == 0)

    local down = Engine.Ray(Engine.Vector3(0, 20, 0), Engine.Vector3(0, -1, 0))
    assert(math.abs(P.RaycastLayerMask(down, 0).point.y - 10.5) < 1e-2, "no layer left out")
    assert(math.abs(P.RaycastLayerMask(down, 1).point.y - 2) < 1e-2, "the default layer left out")
    assert(P.RaycastLayerMask(down, -1).collider == nil, "every layer left out")
    assert(P.RaycastLayerMask(Engine.Ray(Engine.Vector3(0, 2000, 0), Engine.Vector3(0, -1, 0)), 0).collider == nil,
           "the masked ray stops at 1000")
    assert(math.abs(P.Raycast(Engine.Ray(Engine.Vector3(0, 2000, 0), Engine.Vector3(0, -1, 0))).point.y - 10.5) < 1e-2)
  )"),
            "");
}

// The slabs span x from 8 to 9.75 and from 10.25 to 12. The height passed to GetNavPos does not
// matter: -50 and 123 both find the top at 1, and a miss keeps x and z but answers 200.
// GetFrontPos measures across the ground, so 10 less 2 gives x = 8 at the target's height, and a
// target 1 away but 8 higher counts as near.
TEST_F(PublicFunctionPhysicsTest, NavPosFindsGroundThatOnlyTheBoxReaches) {
  ASSERT_EQ(Fails(kBoxes), "");
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    -- Two walkable slabs with a gap of 0.5 around x = 10: a thin ray falls through, the box does not.
    Box(8.875, 0.5, 0, 1.75, 1, 4, 8)
    Box(11.125, 0.5, 0, 1.75, 1, 4, 8)
    local at, reachable = P.GetNavPos(Engine.Vector3(10, -50, 0))
    assert(reachable and math.abs(at.y - 1) < 1e-2, "the far sides of the gap carry the box")
    at, reachable = P.GetNavPos(Engine.Vector3(9, 123, 0))
    assert(reachable and math.abs(at.y - 1) < 1e-2 and at.x == 9)
    at, reachable = P.GetNavPos(Engine.Vector3(50, 0, 50))
    assert(not reachable and at.x == 50 and at.y == 200 and at.z == 50)
    local front = P.GetFrontPos(Engine.Vector3(0, 0, 0), Engine.Vector3(10, 5, 0), 2)
    assert(math.abs(front.x - 8) < 1e-5 and front.y == 5)
    front = P.GetFrontPos(Engine.Vector3(1, 1, 1), Engine.Vector3(2, 9, 1), 2)
    assert(front.x == 1 and front.y == 1, "close enough already")
  )"),
            "");
}

// The list names areas to exclude, so an empty one allows the water strip. The floor ends at x =
// 10, so a move towards 15 stops near there, and the tolerance is measured from that stopping
// point.
TEST_F(PublicFunctionPhysicsTest, PathsHonourTheFilterAndCountOnlyWhenComplete) {
  NavLevel(0);
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(P.IsNavmeshHasPath(-5, 0, 0, 5, 0, 0, {}), "every area")
    assert(P.IsNavmeshHasPath(-5, 0, 0, 5, 0, 0, {"NoSuchArea"}), "unknown names are ignored")
    assert(not P.IsNavmeshHasPath(-5, 0, 0, 5, 0, 0, {"Water"}), "the water cuts the floor in two")
    assert(not P.IsNavmeshHasPath(0, 0, 0, 25, 0, 0, {}), "a partial path to the island")

    -- Blocked 0.05 short of the destination still counts as a straight move; 0.3 short does not.
    local edge = P.GetStraightMovePos(Engine.Vector3(0, 0, 0), Engine.Vector3(15, 0, 0))
    assert(edge.x > 8 and edge.x < 10)
    assert(P.CanStraightMove(0, 0, 0, edge.x + 0.05, 0, 0))
    assert(not P.CanStraightMove(0, 0, 0, edge.x + 0.3, 0, 0))
    assert(P.CanStraightMove(0, 0, 0, 5, 0, 3))
    local open = P.GetStraightMovePos(Engine.Vector3(0, 0, 0), Engine.Vector3(5, 0, 3))
    assert(open.x == 5 and open.z == 3)
  )"),
            "");
}

TEST_F(PublicFunctionPhysicsTest, MoveTestsSampleTheGroundAndLeaveTheAgentAsTheyFoundIt) {
  // A raised floor makes the sampling visible: a y of 0 lies 20 below it and works only because it
  // is replaced, while 0.001 is taken literally and fails. Off the mesh the height is 500.
  NavLevel(20);
  EXPECT_EQ(Fails(R"(
    local P = PublicFunction
    assert(math.abs(P.GetNavHeight(5, 5) - 20) < 0.2 and P.GetNavHeight(2000, 2000) == 500)
    local hero = Engine.SceneObject("hero")
    hero.transform.position = Engine.Vector3(4, 20, 0)
    local agent = hero:AddComponent(Engine.NavMeshAgent)
    agent.enabled = false
    assert(P.CanMoveDirectly(agent, 6, 0, 5), "y 0 is replaced by the ground's height")
    assert(not agent.enabled, "the agent is disabled again")
    assert(not P.CanMoveDirectly(agent, 6, 0.001, 5), "only exactly 0 is sampled")
    assert(not P.CanMoveDirectly(agent, 25, 20, 0), "the island is out of reach")
    assert(not agent.enabled)
    agent.enabled = true
    assert(P.CanMoveDirectly(agent, 6, 20, 5) and agent.enabled)
    assert(not P.CanMoveDirectly(nil, 1, 2, 3))
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
