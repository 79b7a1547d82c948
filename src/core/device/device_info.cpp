#include "core/device/device_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/device/system_info.h"

namespace ormo::core {
namespace {

struct Activity {
  std::mutex mutex;
  std::shared_ptr<engine::AndroidHost> host;
};
Global<Activity> activity;

// Calls the activity's method with no arguments. What the host raises, a method it lacks among it, reaches
// the caller.
engine::HostAnswer CallActivity(std::string_view method) {
  return DeviceInfo::JoCurActivity()->CallActivity(method, {});
}

std::string TextOf(std::string_view method) { return engine::AnswerText(CallActivity(method)).value_or(""); }

}  // namespace

std::shared_ptr<engine::AndroidHost> DeviceInfo::JoCurActivity() {
  Activity& a = *activity;
  const std::lock_guard lock(a.mutex);
  if (!a.host) a.host = engine::AndroidHost::Current();
  return a.host;
}

int DeviceInfo::GetNetworkReachabilityType() {
  return static_cast<int>(engine::Application::networkReachability());
}

float DeviceInfo::GetBetteryLevel() {
  try {
    // The engine answers below 0 when the device has no battery: a desktop runs as on a full one.
    const float level = engine::SystemInfo::batteryLevel();
    return level >= 0 ? std::min(level, 1.f) : 1.f;
  } catch (const std::exception& error) {
    Logger::LogError(fmt::format("[LogError] GetBetteryLevel ex:{}", error.what()), true, false);
    return 1;
  }
}

int DeviceInfo::GetBetteryStatus() {
  try {
    return static_cast<int>(engine::SystemInfo::batteryStatus());
  } catch (const std::exception& error) {
    Logger::LogError(fmt::format("[LogError] GetBetteryStatus ex:{}", error.what()), true, false);
    return 0;
  }
}

std::string DeviceInfo::GetDeviceUniqueIdentifier() { return engine::SystemInfo::deviceUniqueIdentifier(); }
std::string DeviceInfo::GetDeviceModel() { return engine::SystemInfo::deviceModel(); }
std::string DeviceInfo::GetDeviceName() { return engine::SystemInfo::deviceName(); }
int DeviceInfo::GetDeviceType() { return static_cast<int>(engine::SystemInfo::deviceType()); }
std::string DeviceInfo::GetProcessorType() { return engine::SystemInfo::processorType(); }
std::string DeviceInfo::GetGraphicsDeviceName() { return engine::SystemInfo::graphicsDeviceName(); }
std::string DeviceInfo::GetOperatingSystem() { return engine::SystemInfo::operatingSystem(); }
std::string DeviceInfo::GetAppDisplayName() { return engine::Application::productName(); }
std::string DeviceInfo::GetAppVersion() { return engine::Application::version(); }

bool DeviceInfo::CheckExternalStorage() {
  const engine::HostAnswer answer = CallActivity("CheckExternalStorage");
  return !std::holds_alternative<std::monostate>(answer) && engine::AnswerBool(answer);
}

std::string DeviceInfo::GetMAC() { return TextOf("GetMAC"); }
std::string DeviceInfo::GetCpuName() { return TextOf("getCpuName"); }
std::string DeviceInfo::GetMEID() { return TextOf("GetMEID"); }
std::string DeviceInfo::GetOAID() { return TextOf("GetOAID"); }

std::vector<std::string> DeviceInfo::GetIMEI() {
  const std::string text = TextOf("GetIMEI");
  std::vector<std::string> values;
  if (text.empty()) return values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(kFieldSeparator, start);
    values.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

}  // namespace ormo::core
