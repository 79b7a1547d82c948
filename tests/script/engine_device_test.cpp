/*
 * Feeds key and touch input to the engine, runs two frames, then has one Lua chunk check time,
 * screen, input and random numbers through the script bindings. The chunk also sets a frame rate
 * and asks to quit, which the C++ side reads back afterwards.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "script/binding/machine.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

class EngineDeviceTest : public test::LuaTest {};

TEST_F(EngineDeviceTest, ScriptsReadTheClockAndTheDeviceAndAskToQuit) {
  engine::Input::InjectKey(engine::KeyCode::W, true);
  engine::Input::InjectTouch(2, engine::TouchPhase::Began, {10, 20});
  engine::World::RunFrame(0.02);
  // The second frame ages the input: W is still held but GetKeyDown is false, and the touch has
  // gone from Began to Stationary.
  engine::World::RunFrame(0.02);
  // An empty result means that no assert raised. Range(0, 3) must give whole numbers below 3,
  // while Range(0.5, 1.5) must not move in whole steps: 0.5 and 1.5 both leave 0.5 modulo 1, so
  // over 90 of 100 draws must leave something else.
  EXPECT_EQ(Fails(R"(
    assert(Engine.Time.frameCount == 2)
    assert(math.abs(Engine.Time.deltaTime - 0.02) < 1e-6)
    Engine.Time.timeScale = 0.5
    assert(Engine.Time.timeScale == 0.5)
    assert(Engine.Application.platform == Engine.Application.Platform.Android)
    assert(Engine.Screen.width == 1334 and Engine.Screen.height == 750)
    assert(Engine.SystemInfo.processorCount >= 1)
    assert(Engine.Input.GetKey(Engine.Input.KeyCode.W) and Engine.Input.GetKey("w"))
    assert(not Engine.Input.GetKeyDown("w"))
    assert(Engine.Input.GetAxisUnsmoothed("Vertical") == 1)
    assert(Engine.Input.touchCount == 1)
    local touch = Engine.Input.GetTouch(0)
    assert(touch.fingerId == 2 and touch.position.y == 20)
    assert(touch.phase == Engine.Touch.TouchPhase.Stationary)
    for _ = 1, 100 do
      local n = Engine.Random.Range(0, 3)
      assert(n >= 0 and n < 3 and n % 1 == 0)
      local x = Engine.Random.Range(0.5, 1.5)
      assert(x >= 0.5 and x <= 1.5)
    end
    local fractions = 0
    for _ = 1, 100 do
      if Engine.Random.Range(0.5, 1.5) % 1 ~= 0.5 then fractions = fractions + 1 end
    end
    assert(fractions > 90)
    assert(Engine.StackTrace.Current():find("\n") ~= nil)
    Engine.Application.targetFrameRate = 45
    Engine.Application.Quit(7)
  )"),
            "");
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  // Quit returns to its caller, so the exit code can be read here.
  EXPECT_EQ(engine::Application::exitCode(), 7);
  EXPECT_THAT(Fails("Engine.Input.GetAxis('Jump')"), ::testing::HasSubstr("no input axis named 'Jump'"));
}

}  // namespace
}  // namespace ormo::script
