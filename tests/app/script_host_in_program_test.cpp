// The script host's collector in a running client, under a megabyte of garbage a frame: with the scene
// camera hooked by the scripts, and after that camera is destroyed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/application.h"
#include "script/host/lua_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

using test::FileTree;
using test::TestClient;

constexpr float kBoundMb = 24;  // a few frames of the load

TEST(ScriptHostInProgram, TheHeapStaysBoundedWithAHookedCameraAndAfterItIsDestroyed) {
  TestClient client(FileTree{{"lua/Main.lua", R"(
    local ring = {}  -- each piece is stored for a moment, so that the compiler cannot leave it out
    function garbage() for i = 1, 8000 do ring[i % 64] = {i, i + 1, name = 'entity' .. i} end end
    camera = Engine.SceneObject('scene camera'):AddComponent(Engine.Camera)
    GAME_SETTING.OnSceneCameraReady(camera)
  )"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));
  script::LuaManager& host = script::LuaManager::Instance();
  const auto peak = [&](int frames) {
    float highest = 0;
    for (int frame = 0; frame < frames; ++frame) {
      EXPECT_EQ(client.Lua("garbage()"), "");
      client.Step();
      highest = std::max(highest, host.GetMemory());
    }
    return highest;
  };

  const script::LuaManager::CollectorFigures before = host.collectorFigures();
  EXPECT_LT(peak(500), kBoundMb) << "the hooked steps fall behind the scripts";
  const script::LuaManager::CollectorFigures hooked = host.collectorFigures();
  EXPECT_GE(hooked.steps - before.steps, 500u);
  EXPECT_EQ(hooked.frameEndSteps, before.frameEndSteps) << "the camera's renders carry every step";

  ASSERT_EQ(client.Lua("Engine.Object.Destroy(camera.sceneObject)"), "");
  EXPECT_LT(peak(500), kBoundMb) << "nothing collects once the hooked camera is gone";
  EXPECT_GE(host.collectorFigures().frameEndSteps - hooked.frameEndSteps, 499u);
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::app
