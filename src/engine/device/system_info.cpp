/*
 * Answers questions about the machine from one shared record, which is read from Linux system
 * files and calls on first use and kept from then on. The getters go through Fact, which locks the
 * state, fills the record if need be and hands back a copy. Graphics facts start as fixed
 * reference values, until SetGraphicsDevice puts those of a real device over them. The battery
 * stands apart: it is read anew on each question, unless SetBattery has fixed an answer.
 */
#include "engine/device/system_info.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/base/global.h"
#include "engine/crypto/md5.h"
#include "engine/gpu/gpu_device.h"

namespace ormo::engine {
namespace {

constexpr int kMiB = 1024 * 1024;
constexpr int kReferenceShaderLevel = 50;
constexpr const char* kPowerSupplies = "/sys/class/power_supply";

// The first line of a small file, trimmed; empty when it cannot be read.
std::string FirstLine(const std::filesystem::path& file) {
  // A file that does not open needs no check: getline on the failed stream leaves the line empty,
  // which callers take as "not known".
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The value of the first "key : value" line of /proc/cpuinfo whose key is one of `keys`.
std::string CpuInfo(std::initializer_list<std::string_view> keys) {
  // The order of the file decides, not the order of `keys`: the first line matching any of them
  // wins.
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    // A matching key with a blank value ends the search with an empty answer; later lines are not
    // tried.
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

std::string OsRelease() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME=". The value is usually quoted, so PRETTY_NAME="Some
      // Linux 12" gives Some Linux 12.
      std::string name = line.substr(12);
      std::erase(name, '"');
      return name;
    }
  return {};
}

struct Battery {
  // -1 stands for "no level known", outside the 0 to 1 of a real reading. A machine without a
  // battery gets these defaults.
  float level = -1;
  BatteryStatus status = BatteryStatus::Unknown;
};

// Takes the first supply whose type is Battery and passes over others, such as a mains adapter.
// With the error code given, a missing directory yields an empty loop instead of an exception.
Battery ReadBattery() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kPowerSupplies, error)) {
    if (FirstLine(entry.path() / "type") != "Battery") continue;
    Battery battery;
    const std::string capacity = FirstLine(entry.path() / "capacity");
    // The file holds a percentage: "87" becomes 0.87, and a reading of 104 is held to 1. Without
    // the file the level stays -1, though the status may still be known.
    if (!capacity.empty())
      battery.level =
          std::clamp(static_cast<float>(std::strtod(capacity.c_str(), nullptr)) / 100.f, 0.f, 1.f);
    const std::string status = FirstLine(entry.path() / "status");
    battery.status = status == "Charging"       ? BatteryStatus::Charging
                     : status == "Discharging"  ? BatteryStatus::Discharging
                     : status == "Not charging" ? BatteryStatus::NotCharging
                     : status == "Full"         ? BatteryStatus::Full
                                                : BatteryStatus::Unknown;
    return battery;
  }
  return {};
}

struct State {
  // Guards both fields below. It is not recursive, so code that runs under it, ReadMachine
  // included, must not call the public getters, or it would deadlock.
  std::mutex mutex;
  std::optional<DeviceFacts> facts;  // read from the machine on first use
  std::optional<Battery> battery;    // fixed by SetBattery

  // Call with the mutex held: the first call stores the record, and the reference stays valid only
  // while nobody replaces it.
  DeviceFacts& Facts() {
    if (!facts) facts = SystemInfo::ReadMachine();
    return *facts;
  }
};
Global<State> state;

// Runs `read` under the lock. The plain `auto` return type makes the result a copy, so nothing
// refers to the record once the lock is gone.
template <class Read>
auto Fact(Read&& read) {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  return read(s.Facts());
}

}  // namespace

std::string SystemInfo::MachineIdentifier(const std::string& deviceName) {
  // A digest, so that the machine's own identifier never leaves it.
  std::string seed = FirstLine("/etc/machine-id");
  // Without a machine id the identifier hangs on the device's name, and so changes when the
  // machine is renamed.
  if (seed.empty()) seed = deviceName;
  // The prefix is part of the digest's input: altering it would give every device a new
  // identifier.
  seed = "ormo-device:" + seed;
  return Md5Hex({reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()});
}

DeviceFacts SystemInfo::ReadMachine() {
  DeviceFacts facts;
  // Zeroed first, so that its strings are empty rather than garbage should uname fail.
  utsname machine{};
  uname(&machine);

  const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Vendor "Acme" and product "Book 5" give "Acme Book 5". Without a product the vendor is dropped
  // too, and the model is the architecture, such as "x86_64".
  facts.deviceModel =
      !product.empty() ? (vendor.empty() ? product : vendor + " " + product) : std::string(machine.machine);

  // One byte less than the array is offered, so the last one stays zero and even a cut-off name is
  // terminated.
  char host[256] = {};
  facts.deviceName = gethostname(host, sizeof host - 1) == 0 ? host : machine.nodename;

  // The identifier waits for its first reader: its digest loads the cryptography library.

  const std::string release = OsRelease();
  facts.operatingSystem = fmt::format("{} {}{}", machine.sysname, machine.release,
                                      release.empty() ? std::string() : " (" + release + ")");

  // The key naming the processor differs between architectures, hence several; if none is found,
  // the architecture's name stands in.
  facts.processorType = CpuInfo({"model name", "Hardware", "Processor", "cpu model"});
  if (facts.processorType.empty()) facts.processorType = machine.machine;
  // hardware_concurrency may return 0 when it cannot tell; callers get at least 1.
  facts.processorCount = std::max(1u, std::thread::hardware_concurrency());
  const std::string max_khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  // This file counts in kHz, so "3600000" becomes 3600 MHz. Where it is absent, the "cpu MHz" line
  // serves, its fraction cut off.
  if (!max_khz.empty()) {
    facts.processorFrequency = static_cast<int>(std::strtol(max_khz.c_str(), nullptr, 10) / 1000);
  } else if (const std::string mhz = CpuInfo({"cpu MHz"}); !mhz.empty()) {
    facts.processorFrequency = static_cast<int>(std::strtod(mhz.c_str(), nullptr));
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure, and the field then keeps its default. The product is taken in
  // 64 bits: 4194304 pages of 4096 bytes are 17179869184 bytes, stored as 16384 MiB.
  if (pages > 0 && page_size > 0)
    facts.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * page_size / kMiB);

  SetReferenceGraphics(facts);
  return facts;
}

void SystemInfo::SetReferenceGraphics(DeviceFacts& facts) {
  facts.graphicsDeviceName = "Null Device";
  facts.graphicsDeviceVendor = "Ormo";
  facts.graphicsDeviceVersion = "OpenGL ES 3.2 (no drawing)";
  facts.graphicsShaderLevel = kReferenceShaderLevel;
  facts.supportsImageEffects = true;
  facts.supportsFloatRenderTargets = true;
  facts.copyTextureSupport = static_cast<int>(CopyTextureSupport::Basic) |
                             static_cast<int>(CopyTextureSupport::TextureToRenderTarget) |
                             static_cast<int>(CopyTextureSupport::RenderTargetToTexture);
}

int SystemInfo::ShaderLevelOf(const std::string& glVersion) {
  constexpr std::string_view kEs = "OpenGL ES ";
  const size_t es = glVersion.find(kEs);
  if (es == std::string::npos) return kReferenceShaderLevel;  // desktop GL is at least the reference
  int major = 0, minor = 0;
  // Reads number, character, number: "OpenGL ES 3.1 Something" gives major 3 and minor 1, hence
  // 45. Text that is no number leaves major at 0 and ends at 25.
  std::istringstream in(glVersion.substr(es + kEs.size()));
  char dot = 0;
  in >> major >> dot >> minor;
  if (major < 3) return 25;
  if (major == 3 && minor == 0) return 35;
  if (major == 3 && minor == 1) return 45;
  return 50;
}

std::string SystemInfo::deviceModel() {
  return Fact([](const DeviceFacts& f) { return f.deviceModel; });
}
std::string SystemInfo::deviceName() {
  return Fact([](const DeviceFacts& f) { return f.deviceName; });
}
std::string SystemInfo::deviceUniqueIdentifier() {
  // Takes the record non-const to keep the digest in it. Empty means not yet made, so facts set
  // without an identifier get one on the next read. The name comes from `f`, as calling
  // deviceName() here would lock the mutex twice.
  return Fact([](DeviceFacts& f) {
    if (f.deviceUniqueIdentifier.empty()) f.deviceUniqueIdentifier = MachineIdentifier(f.deviceName);
    return f.deviceUniqueIdentifier;
  });
}
DeviceType SystemInfo::deviceType() {
  return Fact([](const DeviceFacts& f) { return f.deviceType; });
}
std::string SystemInfo::operatingSystem() {
  return Fact([](const DeviceFacts& f) { return f.operatingSystem; });
}
std::string SystemInfo::processorType() {
  return Fact([](const DeviceFacts& f) { return f.processorType; });
}
int SystemInfo::processorCount() {
  return Fact([](const DeviceFacts& f) { return f.processorCount; });
}
int SystemInfo::processorFrequency() {
  return Fact([](const DeviceFacts& f) { return f.processorFrequency; });
}
int SystemInfo::systemMemorySize() {
  return Fact([](const DeviceFacts& f) { return f.systemMemorySize; });
}
std::string SystemInfo::graphicsDeviceName() {
  return Fact([](const DeviceFacts& f) { return f.graphicsDeviceName; });
}
std::string SystemInfo::graphicsDeviceVendor() {
  return Fact([](const DeviceFacts& f) { return f.graphicsDeviceVendor; });
}
std::string SystemInfo::graphicsDeviceVersion() {
  return Fact([](const DeviceFacts& f) { return f.graphicsDeviceVersion; });
}
int SystemInfo::graphicsShaderLevel() {
  return Fact([](const DeviceFacts& f) { return f.graphicsShaderLevel; });
}
bool SystemInfo::supportsImageEffects() {
  return Fact([](const DeviceFacts& f) { return f.supportsImageEffects; });
}
int SystemInfo::copyTextureSupport() {
  return Fact([](const DeviceFacts& f) { return f.copyTextureSupport; });
}

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  return Fact([format](const DeviceFacts& f) {
    // Without a default label, the compiler can warn when a new format is not handled; a value
    // outside the enum falls through to false.
    switch (format) {
      case RenderTextureFormat::ARGBHalf:
      case RenderTextureFormat::ARGBFloat:
      case RenderTextureFormat::RHalf:
      case RenderTextureFormat::RGHalf:
      case RenderTextureFormat::RGB111110Float:
      case RenderTextureFormat::DefaultHDR:
        return f.supportsFloatRenderTargets;
      case RenderTextureFormat::ARGB32:
      case RenderTextureFormat::Depth:
      case RenderTextureFormat::RGB565:
      case RenderTextureFormat::ARGB4444:
      case RenderTextureFormat::R8:
      case RenderTextureFormat::Default:
        return true;
    }
    return false;
  });
}

float SystemInfo::batteryLevel() {
  State& s = *state;
  {
    // The lock covers only the fixed answer; the files are read after it is released, so slow
    // reads hold up no other caller.
    const std::lock_guard lock(s.mutex);
    if (s.battery) return s.battery->level;
  }
  return ReadBattery().level;
}

BatteryStatus SystemInfo::batteryStatus() {
  State& s = *state;
  {
    const std::lock_guard lock(s.mutex);
    if (s.battery) return s.battery->status;
  }
  return ReadBattery().status;
}

DeviceFacts SystemInfo::facts() {
  return Fact([](const DeviceFacts& f) { return f; });
}

void SystemInfo::SetFacts(DeviceFacts facts) {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  // Replaces the whole record, graphics facts included. Set before the first question, it also
  // spares reading the machine.
  s.facts = std::move(facts);
}

void SystemInfo::SetGraphicsDevice(const GpuFacts& gpu) {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  // Fills the record from the machine first, so that only the graphics fields change below.
  DeviceFacts& f = s.Facts();
  f.graphicsDeviceName = gpu.renderer;
  f.graphicsDeviceVendor = gpu.vendor;
  f.graphicsDeviceVersion = gpu.version;
  // Must come before the two comparisons that use it. "OpenGL ES 3.1" gives 45: image effects, but
  // no float render targets.
  f.graphicsShaderLevel = ShaderLevelOf(gpu.version);
  // Colour buffers of half and float formats are core from GL ES 3.2 on.
  f.supportsFloatRenderTargets = f.graphicsShaderLevel >= 50;
  f.supportsImageEffects = f.graphicsShaderLevel >= 35;
  f.copyTextureSupport = gpu.copy_texture ? static_cast<int>(CopyTextureSupport::Basic) |
                                                static_cast<int>(CopyTextureSupport::TextureToRenderTarget) |
                                                static_cast<int>(CopyTextureSupport::RenderTargetToTexture)
                                          : static_cast<int>(CopyTextureSupport::None);
}

void SystemInfo::SetBattery(std::optional<float> level, BatteryStatus status) {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  // Without a level the fixed answer is dropped, `status` is ignored, and questions go to the
  // machine again.
  if (level)
    s.battery = Battery{*level, status};
  else
    s.battery.reset();
}

}  // namespace ormo::engine
