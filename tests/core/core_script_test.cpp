// The application core as scripts see it.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "script/binding/machine.h"
#include "tests/core/test_folder.h"

namespace ormo::core {
namespace {

class CoreScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Logger::SetDataFolder(folder.path());
    machine = std::make_unique<script::Machine>();
  }
  void TearDown() override {
    machine.reset();
    engine::World::Clear();
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }
  std::string Fails(std::string_view text) {
    try {
      machine->Run(text);
      return "";
    } catch (const script::ScriptError& error) {
      return error.what();
    }
  }

  TestFolder folder;
  std::unique_ptr<script::Machine> machine;
};

TEST_F(CoreScriptTest, LoggerFlagsAndOverloads) {
  EXPECT_EQ(Fails(R"(
    assert(Logger.ENABLE_NORMAL == false and Logger.ENABLE_ERROR == true)
    Logger.ENABLE_NORMAL = true
    Logger.Log("one")
    Logger.Log({"a", "b", "c"})
    Logger.LogError("two", false)
    Logger.LogColor("three")
    Logger.SetShowLog(false, false)
    assert(Logger.ENABLE_NORMAL == false and Logger.ENABLE_SYS == true and Logger.ENABLE_LUATRACE == false)
  )"),
            "");
  std::ifstream in(Logger::ms_kRec().path(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_THAT(text.str(),
              testing::MatchesRegex(".*\\]one\r\n.*\\]abc\r\n.*ERROR.*\\]two\r\n.*COLOR.*\\]three\r\n"));
}

TEST_F(CoreScriptTest, TimersFromScriptsOnTheClassOrTheInstance) {
  EXPECT_EQ(Fails(R"(
    fired = {}
    local id = TimerManager.AddTimer(0, 0, 1, function() fired[#fired + 1] = "class" end)
    TimerManager.Instance:AddTimer(0, 0, 1, function() fired[#fired + 1] = "instance" end,
                                   function() fired[#fired + 1] = "removed" end)
    assert(id > 0 and TimerManager.Pause(id) and TimerManager.Instance:Resume(id))
    assert(TimerManager.Stop(999999) == false)
    TimerManager.AddTick(function(dt) ticks = (ticks or 0) + 1 end)
  )"),
            "");
  TimerManager::Instance().Update(0.1f);
  EXPECT_EQ(Fails(R"(
    assert(#fired == 3 and fired[1] == "instance" and fired[2] == "class" and fired[3] == "removed", #fired)
    assert(ticks == 1)
  )"),
            "");
}

TEST_F(CoreScriptTest, ConfigurationReadsAsProperties) {
  EXPECT_EQ(Fails(R"(
    assert(ConfigManager.DesignWidth == 0 and ConfigManager.MarkFlag() == false)
    ConfigManager.IgnoreVersion = true
    assert(ConfigManager.IgnoreVersion == false)
    ConfigManager.SetFristSetup(true)
    assert(ConfigManager.IsFristSetup == true)
    assert(ConfigManager.ResEnum.AB == 2 and ConfigManager.LuaEnum.LUAJITAB == 4)
    local record = ConfigManager.gameConfig
    record.appVersion = "9"
    ConfigManager.gameConfig = record
    assert(ConfigManager.gameConfig.appVersion == "9")
  )"),
            "");
}

TEST_F(CoreScriptTest, WorldHelpersResolveOverloadsAndOutArguments) {
  EXPECT_EQ(Fails(R"(
    assert(CommonTool.DirectionToAngle(1, 0) == 90)
    assert(CommonTool.DirectionToAngle(Engine.Vector3(0, 0, -1)) == 180)
    local x, z = CommonTool.GetPredictMotion(0, 0, 0, 3, 90)
    assert(math.abs(x - 3) < 1e-4 and math.abs(z) < 1e-4, x)
    assert(CommonTool.GetGroundHeightSafe(Engine.Vector3(0, 0, 0), 1) == 500)
    assert(LayerMask.LayerNumber("Walkable") >= 0 and LayerMask.LayerNumber("none") == -1)
    assert(CommonTool.MAP_MASK == bit.lshift(1, LayerMask.LayerNumber("Walkable")))
    assert(#CommonTool.NODE_ID_TO_NODE_NAME == 16 and CommonTool.NODE_ID_TO_NODE_NAME[16] == "sfx")
    local object = Engine.SceneObject("o")
    CommonTool.SetLayerByTransform(object.transform, "UI")
    assert(object.layer == LayerMask.LayerNumber("UI"))
    CommonTool.SetLayerByTransform(object.transform, 3)
    assert(object.layer == 3)
    assert(BASE_PREDEFINE.REF_DESIGN_WIDTH == 1334)
    assert(DeviceInfo.GetOS() == "android" and InputManager.Instance ~= nil)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::core
