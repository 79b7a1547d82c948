// The quality model from Lua inside the running client: the energy-saving switch, the screen brightness,
// which goes through the SDK bridge to the host and is read back from it, and the saved culling masks.
#include <gmock/gmock.h>

#include "tests/support/test_client.h"

namespace ormo::render {
namespace {

class QualityInProgramTest : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can count on scripts that
  // have started.
  void SetUp() override {
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300))
        << "the scripts never started";
  }
  void TearDown() override { EXPECT_EQ(client.Finish(), 0); }
  // A failed ASSERT leaves just this helper, so the test itself goes on to its next chunk.
  void Lua(std::string_view chunk) { ASSERT_EQ(client.Lua(chunk), "") << chunk; }

  // The one script sets ready, which SetUp() waits for.
  test::TestClient client{test::FileTree{{"lua/Main.lua", "ready = true"}}};
};

TEST_F(QualityInProgramTest, EnergySavingDropsToLowAndGivesTheLevelBack) {
  // The second switch-on must leave HIGHER as the level to return to.
  Lua(R"(
    local L = GAME_SETTING.EFFECT_LEVEL
    GAME_SETTING.OnGraphicSettingChange(L.HIGHER, nil, nil, true, false)
    GAME_SETTING.EnableRobotEnergyOpimize(true)
    assert(GAME_SETTING.eEffectLevel == L.LOW, GAME_SETTING.eEffectLevel)
    GAME_SETTING.EnableRobotEnergyOpimize(true)
    assert(GAME_SETTING.eEffectLevel == L.LOW)
    GAME_SETTING.EnableRobotEnergyOpimize(false)
    assert(GAME_SETTING.eEffectLevel == L.HIGHER, GAME_SETTING.eEffectLevel)
    GAME_SETTING.bRobotEnergyOptimize = false
    GAME_SETTING.EnableRobotEnergyOpimize(true)
    assert(GAME_SETTING.eEffectLevel == L.HIGHER, "switched off, it never acts")
  )");
}

TEST_F(QualityInProgramTest, ScreenBrightnessReachesTheHost) {
  Lua(R"(
    GAME_SETTING.SetSreenBrightness(true, 0.75)
    GameSdkManager.Instance:GetSreenBrightness(function(level) bright = level end)
  )");
  // The brightness comes back through a callback, and the two steps give it time to arrive.
  client.Step(2);
  // bright is cleared before the second question, so the old 0.75 cannot pass for a new answer.
  Lua(R"(
    assert(bright == 0.75, tostring(bright))
    bright = nil
    -- Off hands the host -1, and the host answers with its own level again.
    GAME_SETTING.SetSreenBrightness(false, 0.75)
    GameSdkManager.Instance:GetSreenBrightness(function(level) bright = level end)
  )");
  client.Step(2);
  Lua(R"(assert(bright == 1, tostring(bright)))");
}

TEST_F(QualityInProgramTest, ASavedMaskReachesTheCameraOnlyWhileNothingElseChangedIt) {
  // After the outside change the camera has 1 while the saved mask is 5, so setting 3 stores it
  // without applying it; the reset then writes it to the camera.
  Lua(R"(
    local eye = Engine.SceneObject("Eye")
    camera = eye:AddComponent(Engine.Camera)
    camera.cullingMask = 7
    assert(GAME_SETTING.GetMainCameraCullingMask(camera) == 7, "captured")
    GAME_SETTING.SetMainCameraCullingMask(camera, 5)
    assert(camera.cullingMask == 5)
    camera.cullingMask = 1  -- a narrowing from elsewhere
    GAME_SETTING.SetMainCameraCullingMask(camera, 3)
    assert(camera.cullingMask == 1 and GAME_SETTING.mainCameraCullingMask == 3, "only stored")
    GAME_SETTING.ResetMainCameraCullingMask(camera)
    assert(camera.cullingMask == 3)
  )");
}

}  // namespace
}  // namespace ormo::render
