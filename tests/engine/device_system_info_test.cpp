#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/global.h"
#include "engine/describe/describe.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/device/random.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "engine/device/window.h"
#include "engine/gpu/gpu_device.h"
#include "engine/time/time.h"
#include "tests/support/render_support.h"

namespace ormo::engine {
namespace {

using ::testing::MatchesRegex;

class SystemInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetGlobals(); }
};

TEST_F(SystemInfoTest, TheMachinesFactsAreReadAndItsIdentifierIsADigest) {
  const DeviceFacts facts = SystemInfo::ReadMachine();
  EXPECT_GE(facts.processorCount, 1);
  EXPECT_GT(facts.systemMemorySize, 0);
  EXPECT_FALSE(facts.processorType.empty());
  EXPECT_FALSE(facts.operatingSystem.empty());
  EXPECT_FALSE(facts.deviceModel.empty());
  const std::string identifier = SystemInfo::deviceUniqueIdentifier();
  EXPECT_THAT(identifier, MatchesRegex("[0-9a-f]{32}"));
  std::string machine_id;
  std::ifstream("/etc/machine-id") >> machine_id;
  if (!machine_id.empty()) {
    EXPECT_NE(identifier, machine_id);
  }
  EXPECT_EQ(SystemInfo::MachineIdentifier(facts.deviceName), identifier);
}

TEST_F(SystemInfoTest, GraphicsFactsFollowTheGpusVersion) {
  struct Case {
    const char* version;
    int level;
    bool float_targets;
  };
  for (const Case& c : {Case{"OpenGL ES 2.0 Mesa", 25, false}, Case{"OpenGL ES 3.0 V@415.0", 35, false},
                        Case{"OpenGL ES 3.1 Mali", 45, false}, Case{"OpenGL ES 3.2 Mesa 22.3.6", 50, true}}) {
    GpuFacts gpu;
    gpu.renderer = "Adreno 640";
    gpu.vendor = "Qualcomm";
    gpu.version = c.version;
    gpu.copy_texture = false;
    SystemInfo::SetGraphicsDevice(gpu);
    EXPECT_EQ(SystemInfo::graphicsShaderLevel(), c.level) << c.version;
    EXPECT_EQ(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf), c.float_targets);
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB32));
  }
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Adreno 640");
  EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Qualcomm");
  EXPECT_EQ(SystemInfo::copyTextureSupport(), static_cast<int>(CopyTextureSupport::None));
}

TEST_F(SystemInfoTest, WithoutAGpuTheReferenceDeviceIsDescribed) {
  EXPECT_GE(SystemInfo::graphicsShaderLevel(), 30);
  EXPECT_TRUE(SystemInfo::supportsImageEffects());
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB111110Float));
  EXPECT_NE(SystemInfo::copyTextureSupport() & static_cast<int>(CopyTextureSupport::Basic), 0);
}

TEST_F(SystemInfoTest, AnOpenedWindowGivesTheScreensSizeAndTheGpusFacts) {
  Window& window = OffscreenWindow();
  Application::AttachWindow(window);
  EXPECT_EQ(Screen::width(), window.width());
  EXPECT_EQ(Screen::height(), window.height());
  const GpuFacts& gpu = window.gpu()->facts();
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), gpu.renderer);
  EXPECT_EQ(SystemInfo::graphicsDeviceVersion(), gpu.version);
  EXPECT_EQ(SystemInfo::graphicsShaderLevel(), SystemInfo::ShaderLevelOf(gpu.version));
  EXPECT_GE(SystemInfo::graphicsShaderLevel(), 35) << gpu.version;
}

TEST_F(SystemInfoTest, FactsAndTheBatteryCanBeReplaced) {
  DeviceFacts facts = SystemInfo::facts();
  facts.deviceModel = "OPPO PBEM00";
  SystemInfo::SetFacts(facts);
  EXPECT_EQ(SystemInfo::deviceModel(), "OPPO PBEM00");

  SystemInfo::SetBattery(0.25f, BatteryStatus::Charging);
  EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), 0.25f);
  EXPECT_EQ(SystemInfo::batteryStatus(), BatteryStatus::Charging);
  SystemInfo::SetBattery(std::nullopt);
  const float level = SystemInfo::batteryLevel();
  EXPECT_TRUE(level == -1 || (level >= 0 && level <= 1)) << level;
}

TEST_F(SystemInfoTest, EveryDeviceClassDescribesItselfUnderItsScriptName) {
  EXPECT_EQ(ClassOf<Application>().name(), "Application");
  EXPECT_EQ(ClassOf<Screen>().name(), "Screen");
  EXPECT_EQ(ClassOf<SystemInfo>().name(), "SystemInfo");
  EXPECT_EQ(ClassOf<Input>().name(), "Input");
  EXPECT_EQ(ClassOf<Touch>().name(), "Touch");
  EXPECT_EQ(ClassOf<Random>().name(), "Random");
  EXPECT_EQ(ClassOf<Time>().name(), "Time");
}

}  // namespace
}  // namespace ormo::engine
