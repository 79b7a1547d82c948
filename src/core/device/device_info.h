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
    type.StaticProperty("JoCurActivity", &DeviceInfo::JoCurActivity,
                        engine::Says("the host's current activity, fetched on first use"));
    type.Static("GetNetworkReachabilityType", &DeviceInfo::GetNetworkReachabilityType,
                engine::Says("", "0 not reachable, 1 by the carrier's data network, 2 by a local network"));
    type.Static("GetBetteryLevel", &DeviceInfo::GetBetteryLevel,
                engine::Says("", "battery charge from 0 to 1 (1 when the device cannot tell)"));
    type.Static("GetBetteryStatus", &DeviceInfo::GetBetteryStatus,
                engine::Says("", "0 unknown, 1 charging, 2 discharging, 3 not charging, 4 full"));
    type.Static("GetDeviceUniqueIdentifier", &DeviceInfo::GetDeviceUniqueIdentifier,
                engine::Says("", "the device's unique identifier"));
    type.Static("GetDeviceModel", &DeviceInfo::GetDeviceModel, engine::Says("", "the device model"));
    type.Static("GetDeviceName", &DeviceInfo::GetDeviceName,
                engine::Says("", "the name the user gave the device"));
    type.Static("GetDeviceType", &DeviceInfo::GetDeviceType,
                engine::Says("", "0 unknown, 1 handheld, 2 console, 3 desktop"));
    type.Static("GetProcessorType", &DeviceInfo::GetProcessorType,
                engine::Says("", "the processor's description"));
    type.Static("GetGraphicsDeviceName", &DeviceInfo::GetGraphicsDeviceName,
                engine::Says("", "the GPU's name"));
    type.Static("GetOperatingSystem", &DeviceInfo::GetOperatingSystem,
                engine::Says("", "the operating system's name and version"));
    type.Static("GetAppDisplayName", &DeviceInfo::GetAppDisplayName,
                engine::Says("", "the application's product name"));
    type.Static("GetAppVersion", &DeviceInfo::GetAppVersion,
                engine::Says("", "the application's version text"));
    type.Static("IsArm64Device", &DeviceInfo::IsArm64Device,
                engine::Says("", "true when native pointers are 8 bytes wide"));
    type.Static("GetOS", &DeviceInfo::GetOS, engine::Says("", "\"android\""));
    type.Static("GetOSCode", &DeviceInfo::GetOSCode, engine::Says("", "2, the code of the platform"));
    type.Static("GetDllVersion", &DeviceInfo::GetDllVersion,
                engine::Says("", "\"1006\", the version of the native library"));
    type.Static("GetIDFA", &DeviceInfo::GetIDFA,
                engine::Says("", "\"\": the advertising identifier of another platform"));
    type.Static("GetIDFV", &DeviceInfo::GetIDFV,
                engine::Says("", "\"\": the vendor identifier of another platform"));
    type.Static("IsEditor", &DeviceInfo::IsEditor, engine::Says("", "false"));
    type.Static("IsIOSAutoGraphicsAPI", &DeviceInfo::IsIOSAutoGraphicsAPI, engine::Says("", "false"));
    type.Static("CheckEmulator", &DeviceInfo::CheckEmulator,
                engine::Says("", "false: this build cannot tell an emulator"));
    type.Static("IsJailbroken", &DeviceInfo::IsJailbroken, engine::Says("", "false: this build cannot tell"));
    type.Static("CheckExternalStorage", &DeviceInfo::CheckExternalStorage,
                engine::Says("", "asks the host whether external storage is there"));
    type.Static("GetMAC", &DeviceInfo::GetMAC,
                engine::Says("", "asks the host for the network hardware address"));
    type.Static("GetCpuName", &DeviceInfo::GetCpuName,
                engine::Says("", "asks the host for the processor's name"));
    type.Static("GetIMEI", &DeviceInfo::GetIMEI,
                engine::Says("", "asks the host for the device's IMEI values, a list"));
    type.Static("GetMEID", &DeviceInfo::GetMEID, engine::Says("", "asks the host for the device's MEID"));
    type.Static("GetOAID", &DeviceInfo::GetOAID,
                engine::Says("", "asks the host for the open anonymous device identifier"));
  }
};

}  // namespace ormo::core
