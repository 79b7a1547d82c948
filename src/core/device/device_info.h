// Read-only facts about the device, the operating system and the installed application, for the scripts and a
// few layers: from the engine's system information, constants of this Android build, and methods of the
// host's current activity.
//
// The activity is fetched from the host once and kept. Without a host that offers a method, its query answers
// empty (or false) rather than failing; any other failure of the host reaches the caller. Any thread may ask,
// though the host's own rules decide whether its calls may come from more than one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/describe/class_info.h"

namespace ormo::engine {
class AndroidHost;
}

namespace ormo::core {

class DeviceInfo {
 public:
  static constexpr char kFieldSeparator = '\x01';

  // 0 not reachable, 1 by the carrier's data network, 2 by a local-area network.
  static int GetNetworkReachabilityType();
  // 0 to 1; 1 (full) when the engine cannot tell.
  static float GetBetteryLevel();
  // 0 undetermined, 1 charging, 2 discharging, 3 not charging, 4 full.
  static int GetBetteryStatus();
  static std::string GetDeviceUniqueIdentifier();
  static std::string GetDeviceModel();
  static std::string GetDeviceName();
  // 0 undetermined, 1 handheld, 2 console, 3 desktop.
  static int GetDeviceType();
  static std::string GetProcessorType();
  static std::string GetGraphicsDeviceName();
  static std::string GetOperatingSystem();
  static std::string GetAppDisplayName();
  static std::string GetAppVersion();
  static bool IsArm64Device() { return sizeof(void*) == 8; }

  static std::string GetOS() { return "android"; }
  static int GetOSCode() { return 2; }
  static std::string GetDllVersion() { return "1006"; }
  static std::string GetIDFA() { return ""; }
  static std::string GetIDFV() { return ""; }
  static bool IsEditor() { return false; }
  static bool IsIOSAutoGraphicsAPI() { return false; }
  // This build knows no way to tell; it answers false.
  static bool CheckEmulator() { return false; }
  static bool IsJailbroken() { return false; }

  static bool CheckExternalStorage();
  static std::string GetMAC();
  static std::string GetCpuName();
  // The host answers the values in one text, separated by kFieldSeparator.
  static std::vector<std::string> GetIMEI();
  static std::string GetMEID();
  static std::string GetOAID();

  // The host's current activity, fetched on first use.
  static std::shared_ptr<engine::AndroidHost> JoCurActivity();

  static void Describe(auto& type) {
    type.Named("DeviceInfo");
    type.StaticProperty("JoCurActivity", &DeviceInfo::JoCurActivity);
    type.Static("GetNetworkReachabilityType", &DeviceInfo::GetNetworkReachabilityType);
    type.Static("GetBetteryLevel", &DeviceInfo::GetBetteryLevel);
    type.Static("GetBetteryStatus", &DeviceInfo::GetBetteryStatus);
    type.Static("GetDeviceUniqueIdentifier", &DeviceInfo::GetDeviceUniqueIdentifier);
    type.Static("GetDeviceModel", &DeviceInfo::GetDeviceModel);
    type.Static("GetDeviceName", &DeviceInfo::GetDeviceName);
    type.Static("GetDeviceType", &DeviceInfo::GetDeviceType);
    type.Static("GetProcessorType", &DeviceInfo::GetProcessorType);
    type.Static("GetGraphicsDeviceName", &DeviceInfo::GetGraphicsDeviceName);
    type.Static("GetOperatingSystem", &DeviceInfo::GetOperatingSystem);
    type.Static("GetAppDisplayName", &DeviceInfo::GetAppDisplayName);
    type.Static("GetAppVersion", &DeviceInfo::GetAppVersion);
    type.Static("IsArm64Device", &DeviceInfo::IsArm64Device);
    type.Static("GetOS", &DeviceInfo::GetOS);
    type.Static("GetOSCode", &DeviceInfo::GetOSCode);
    type.Static("GetDllVersion", &DeviceInfo::GetDllVersion);
    type.Static("GetIDFA", &DeviceInfo::GetIDFA);
    type.Static("GetIDFV", &DeviceInfo::GetIDFV);
    type.Static("IsEditor", &DeviceInfo::IsEditor);
    type.Static("IsIOSAutoGraphicsAPI", &DeviceInfo::IsIOSAutoGraphicsAPI);
    type.Static("CheckEmulator", &DeviceInfo::CheckEmulator);
    type.Static("IsJailbroken", &DeviceInfo::IsJailbroken);
    type.Static("CheckExternalStorage", &DeviceInfo::CheckExternalStorage);
    type.Static("GetMAC", &DeviceInfo::GetMAC);
    type.Static("GetCpuName", &DeviceInfo::GetCpuName);
    type.Static("GetIMEI", &DeviceInfo::GetIMEI);
    type.Static("GetMEID", &DeviceInfo::GetMEID);
    type.Static("GetOAID", &DeviceInfo::GetOAID);
  }
};

}  // namespace ormo::core
