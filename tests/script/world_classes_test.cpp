/*
 * Runs Lua chunks against the physics, navigation, particle and animation components, to show that
 * values written from a script reach the engine and can be read back. A chunk passes when Fails
 * returns an empty string.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "script/binding/machine.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

class WorldClassesTest : public test::LuaTest {};

TEST_F(WorldClassesTest, ScriptsCastRaysAndDriveTheWorldsComponents) {
  // The box is 1 high and centred at y = -0.5, so its top is at 0 and a ray from y = 5 hits after
  // 5. It reaches from -5 to 5 in x: the ray at 4.9 hits, the one at 50 misses. The sphere at 0.2
  // with radius 0.5 reaches down to -0.3, into the box.
  EXPECT_EQ(Fails(R"(
    local ground = Engine.SceneObject("ground")
    local box = ground:AddComponent(Engine.BoxCollider)
    box.size = Engine.Vector3(10, 1, 10)
    ground.transform.position = Engine.Vector3(0, -0.5, 0)
    local hit = Engine.Physics.Raycast(Engine.Vector3(0, 5, 0), Engine.Vector3(0, -1, 0))
    assert(math.abs(hit.point.y) < 1e-4 and math.abs(hit.distance - 5) < 1e-4)
    assert(hit.collider == box and hit.transform == ground.transform)
    assert(Engine.Physics.Raycast(Engine.Vector3(4.9, 5, 0), Engine.Vector3(0, -1, 0)).collider == box,
           "the size written from Lua reaches the shape")
    assert(Engine.Physics.Raycast(Engine.Vector3(50, 5, 0), Engine.Vector3(0, -1, 0), 100).collider == nil)
    assert(Engine.Physics.CheckSphere(Engine.Vector3(0, 0.2, 0), 0.5))

    local agent = Engine.SceneObject("hero"):AddComponent(Engine.NavMeshAgent)
    agent.speed = 6
    assert(agent.speed == 6 and agent.isStopped and not agent:SetDestination(Engine.Vector3(1, 0, 0)))

    local fx = Engine.SceneObject("fx"):AddComponent(Engine.ParticleSystem)
    fx:Stop()
    fx.startSizeMultiplier = 2
    fx:Simulate(1)
    assert(fx.isPaused and fx.startSizeMultiplier == 2)

    local animator = Engine.SceneObject("actor"):AddComponent(Engine.Animator)
    assert(not animator:HasState(0, Engine.Animator.StringToHash("idle")))
    assert(Engine.Animator.StringToHash("idle") == Engine.Animator.StringToHash("idle"))
  )"),
            "");
  // An argument of the wrong type must raise a Lua error that names the function.
  EXPECT_THAT(Fails("Engine.Physics.Raycast('up')"), ::testing::HasSubstr("Raycast"));
}

}  // namespace
}  // namespace ormo::script
