// SystemInfo: facts about the device — model and identifiers, processor, memory, graphics device, operating
// system, battery — and what its graphics can do.
//
// The facts are read from the machine when first asked; the graphics facts come from the GPU once the window
// has made one, and until then (and in headless runs, which draw nothing) describe a device of the reference
// level, so that headless runs take the same paths. The platform layer or a test may replace them. Any
// thread may read.
#pragma once

#include <optional>
#include <string>

#include "engine/describe/class_info.h"

namespace ormo::engine {

struct GpuFacts;

enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };
enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  RGB565 = 3,
  ARGB4444 = 4,
  ARGBFloat = 5,
  RHalf = 6,
  RGHalf = 7,
  R8 = 8,
  RGB111110Float = 9,
  Default = 10,
  DefaultHDR = 11,
};
// Flags: which GPU copies between textures and render targets the device can make.
enum class CopyTextureSupport {
  None = 0,
  Basic = 1,  // between textures of one format
  TextureToRenderTarget = 2,
  RenderTargetToTexture = 4,
};

struct DeviceFacts {
  std::string deviceModel;
  std::string deviceName;
  std::string deviceUniqueIdentifier;
  DeviceType deviceType = DeviceType::Handheld;
  std::string operatingSystem;
  std::string processorType;
  int processorCount = 1;
  int processorFrequency = 0;  // MHz, 0 when unknown
  int systemMemorySize = 0;    // MiB

  std::string graphicsDeviceName;
  std::string graphicsDeviceVendor;
  std::string graphicsDeviceVersion;
  int graphicsShaderLevel = 0;  // 25 for GL ES 2, 35, 45 and 50 for GL ES 3.0, 3.1 and 3.2
  bool supportsImageEffects = true;
  bool supportsFloatRenderTargets = true;  // half and float colour formats
  int copyTextureSupport = 0;              // CopyTextureSupport flags
};

class SystemInfo {
 public:
  static std::string deviceModel();
  static std::string deviceName();
  // Stable for this device, and not the raw machine identifier it is made from.
  static std::string deviceUniqueIdentifier();
  static DeviceType deviceType();
  static std::string operatingSystem();
  static std::string processorType();
  static int processorCount();
  static int processorFrequency();
  static int systemMemorySize();

  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceVersion();
  static int graphicsShaderLevel();
  static bool supportsImageEffects();
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  static int copyTextureSupport();

  // From 0 to 1; -1 when the device has no battery.
  static float batteryLevel();
  static BatteryStatus batteryStatus();

  static DeviceFacts facts();
  static void SetFacts(DeviceFacts facts);
  // Takes the graphics facts from the device the window made.
  static void SetGraphicsDevice(const GpuFacts& gpu);
  // Fixes the battery's answers; nullopt goes back to reading the machine.
  static void SetBattery(std::optional<float> level, BatteryStatus status = BatteryStatus::Unknown);

  // The facts of this machine, read now; all but the identifier, which deviceUniqueIdentifier makes when
  // first asked for.
  static DeviceFacts ReadMachine();
  // A digest of the machine's identifier (or of its name, where it has none), never the identifier itself.
  static std::string MachineIdentifier(const std::string& deviceName);
  // The graphics facts that stand for a device without drawing.
  static void SetReferenceGraphics(DeviceFacts& facts);
  static int ShaderLevelOf(const std::string& glVersion);

  static void Describe(auto& type) {
    type.Named("SystemInfo");
    type.StaticProperty("deviceModel", &SystemInfo::deviceModel,
                        Says("the device's maker and model, as the machine tells them"));
    type.StaticProperty("deviceName", &SystemInfo::deviceName, Says("the device's own name (its host name)"));
    type.StaticProperty(
        "deviceUniqueIdentifier", &SystemInfo::deviceUniqueIdentifier,
        Says("an identifier stable for this device, a digest rather than the machine's own identifier"));
    type.StaticProperty(
        "deviceType", &SystemInfo::deviceType,
        Says("the kind of device, a DeviceType (Handheld unless the platform says otherwise)"));
    type.StaticProperty("operatingSystem", &SystemInfo::operatingSystem,
                        Says("the operating system's name and release"));
    type.StaticProperty("processorType", &SystemInfo::processorType, Says("the processor's model name"));
    type.StaticProperty("processorCount", &SystemInfo::processorCount,
                        Says("how many processor cores the device has, at least 1"));
    type.StaticProperty("processorFrequency", &SystemInfo::processorFrequency,
                        Says("the processor's top frequency in MHz, 0 when unknown"));
    type.StaticProperty("systemMemorySize", &SystemInfo::systemMemorySize,
                        Says("the device's memory in MiB"));
    type.StaticProperty("graphicsDeviceName", &SystemInfo::graphicsDeviceName,
                        Says("the GPU's name (a reference device's until a window has made one)"));
    type.StaticProperty("graphicsDeviceVendor", &SystemInfo::graphicsDeviceVendor,
                        Says("the GPU maker's name"));
    type.StaticProperty("graphicsDeviceVersion", &SystemInfo::graphicsDeviceVersion,
                        Says("the graphics API version the GPU reports"));
    type.StaticProperty(
        "graphicsShaderLevel", &SystemInfo::graphicsShaderLevel,
        Says("the GPU's shader level: 25 for GL ES 2, 35, 45 and 50 for GL ES 3.0, 3.1 and 3.2"));
    type.StaticProperty("supportsImageEffects", &SystemInfo::supportsImageEffects,
                        Says("whether the GPU can run full-screen image effects"));
    type.Static("SupportsRenderTextureFormat", &SystemInfo::SupportsRenderTextureFormat,
                Says("format", "whether the GPU can draw into a texture of that RenderTextureFormat"));
    type.StaticProperty("copyTextureSupport", &SystemInfo::copyTextureSupport,
                        Says("which GPU copies between textures and render targets the device can make, "
                             "CopyTextureSupport flags added up"));
    type.StaticProperty("batteryLevel", &SystemInfo::batteryLevel,
                        Says("the battery's charge from 0 to 1, -1 when the device has no battery"));
    type.StaticProperty("batteryStatus", &SystemInfo::batteryStatus,
                        Says("whether the battery is charging, a BatteryStatus"));
    type.Enum("BatteryStatus",
              {{"Unknown", 0}, {"Charging", 1}, {"Discharging", 2}, {"NotCharging", 3}, {"Full", 4}},
              Says("the states batteryStatus answers"));
    type.Enum("DeviceType", {{"Unknown", 0}, {"Handheld", 1}, {"Console", 2}, {"Desktop", 3}},
              Says("the kinds deviceType answers"));
    type.Enum("RenderTextureFormat",
              {{"ARGB32", 0},
               {"Depth", 1},
               {"ARGBHalf", 2},
               {"RGB565", 3},
               {"ARGB4444", 4},
               {"ARGBFloat", 5},
               {"RHalf", 6},
               {"RGHalf", 7},
               {"R8", 8},
               {"RGB111110Float", 9},
               {"Default", 10},
               {"DefaultHDR", 11}},
              Says("the formats SupportsRenderTextureFormat takes"));
    type.Enum("CopyTextureSupport",
              {{"None", 0}, {"Basic", 1}, {"TextureToRenderTarget", 2}, {"RenderTargetToTexture", 4}},
              Says("the flags copyTextureSupport is made of"));
  }
};

}  // namespace ormo::engine
