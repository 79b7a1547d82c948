#include "core/device/device_info.h"

#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/device/android_host.h"
#include "engine/device/system_info.h"

namespace ormo::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DeviceInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override {
    engine::AndroidHost::SetCurrent(nullptr);
    ResetGlobals();
  }
};

TEST_F(DeviceInfoTest, ConstantsOfThisBuild) {
  EXPECT_EQ(DeviceInfo::GetOS(), "android");
  EXPECT_EQ(DeviceInfo::GetOSCode(), 2);
  EXPECT_EQ(DeviceInfo::GetDllVersion(), "1006");
  EXPECT_EQ(DeviceInfo::GetIDFA(), "");
  EXPECT_FALSE(DeviceInfo::IsEditor());
  EXPECT_FALSE(DeviceInfo::CheckEmulator());
  EXPECT_EQ(DeviceInfo::IsArm64Device(), sizeof(void*) == 8);
  EXPECT_FALSE(DeviceInfo::GetDeviceUniqueIdentifier().empty());
  EXPECT_EQ(DeviceInfo::GetDeviceUniqueIdentifier(), DeviceInfo::GetDeviceUniqueIdentifier());
}

TEST_F(DeviceInfoTest, BatteryAsTheEngineReportsIt) {
  engine::SystemInfo::SetBattery(0.25f, engine::BatteryStatus::Charging);
  EXPECT_FLOAT_EQ(DeviceInfo::GetBetteryLevel(), 0.25f);
  EXPECT_EQ(DeviceInfo::GetBetteryStatus(), 1);
  // No battery (the engine's -1) reads as a full one; the level stays within 0 to 1.
  for (const float reported : {-1.f, 1.5f}) {
    engine::SystemInfo::SetBattery(reported, engine::BatteryStatus::Unknown);
    EXPECT_FLOAT_EQ(DeviceInfo::GetBetteryLevel(), 1.f) << reported;
  }
}

TEST_F(DeviceInfoTest, HostQueriesGoToTheActivityFetchedOnce) {
  auto host = std::make_shared<engine::ScriptedAndroidHost>();
  host->OnActivity("GetMAC", [](auto) { return engine::HostAnswer(std::string("02:00:00:00:00:00")); });
  host->OnActivity("getCpuName", [](auto) { return engine::HostAnswer(std::string("Kryo")); });
  host->OnActivity("GetIMEI", [](auto) {
    return engine::HostAnswer(
        std::string("111\x01"
                    "222"));
  });
  host->OnActivity("CheckExternalStorage", [](auto) { return engine::HostAnswer(true); });
  host->OnActivity("GetOAID", [](auto) -> engine::HostAnswer { throw Error("the host failed"); });
  engine::AndroidHost::SetCurrent(host);

  EXPECT_EQ(DeviceInfo::GetMAC(), "02:00:00:00:00:00");
  engine::AndroidHost::SetCurrent(nullptr);  // the activity was kept
  EXPECT_EQ(DeviceInfo::GetCpuName(), "Kryo");
  EXPECT_THAT(DeviceInfo::GetIMEI(), ElementsAre("111", "222"));
  EXPECT_TRUE(DeviceInfo::CheckExternalStorage());
  EXPECT_THROW(DeviceInfo::GetMEID(), engine::NoSuchHostApi)
      << "a method the host lacks raises as the host does";
  EXPECT_THROW(DeviceInfo::GetOAID(), Error) << "a failing host call reaches the caller";
  EXPECT_EQ(host->Calls().size(), 6u);
}

TEST_F(DeviceInfoTest, WithoutAHostTheQueriesRaiseAndADesktopAnswersEmpty) {
  EXPECT_THROW(DeviceInfo::GetMAC(), engine::NoSuchHostApi);
  EXPECT_THROW(DeviceInfo::CheckExternalStorage(), engine::NoSuchHostApi);

  ResetGlobals();
  engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(std::filesystem::path()));
  EXPECT_EQ(DeviceInfo::GetMAC(), "");
  EXPECT_THAT(DeviceInfo::GetIMEI(), IsEmpty());
  EXPECT_EQ(DeviceInfo::GetMEID(), "");
  EXPECT_EQ(DeviceInfo::GetOAID(), "");
  EXPECT_TRUE(DeviceInfo::CheckExternalStorage());
  engine::AndroidHost::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ormo::core
