/*
 * Samples the frame rate and runs the timed asset sweep in NewUpdate, and passes most other
 * requests on to the engine, the resource and object managers or the script machine. The automatic
 * sweep and a manual UnloadUnuseAssetByCount share m_LastAssetUnloadTime, so a manual sweep also
 * postpones the next automatic one. SetConfig supplies the step and idle time, and Init puts both
 * back to zero, which turns the sweep off. The Log methods share OpenDump, which gives them an
 * open stream with its header written.
 */
#include "app/profile/profile_manager.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/timing/local_time.h"
#include "engine/assets/asset.h"
#include "engine/device/application.h"
#include "engine/device/profiler.h"
#include "engine/time/time.h"
#include "platform/sdk/game_sdk_manager.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_helper.h"
#include "resources/cache/resource_manager.h"
#include "resources/pool/object_manager.h"
#include "script/host/lua_manager.h"

namespace ormo::app {
namespace {

using engine::Application;
using engine::ThreadPriority;
using resources::ResourceManager;

// The upper bound for a script's number before SetLoadingPriority casts it to the enum.
constexpr int kHighestPriority = static_cast<int>(ThreadPriority::High);
// The dumps are opened in binary mode, so this stays a single byte on Windows too.
constexpr std::string_view kLineEnd = "\n";

// A new diagnostic file "<data>/logs" + prefix + stamp + ".log", its path logged, its header written.
std::ofstream OpenDump(std::string_view prefix) {
  // No trailing slash: the prefix brings its own, so "/assets_" gives
  // "<data>/logs/assets_<stamp>.log".
  const std::string folder = Application::persistentDataPath() + "/logs";
  std::error_code error;
  // The error_code overload does not throw. A folder that could not be made shows up as the failed
  // open below, whose error names the path.
  std::filesystem::create_directories(folder, error);
  const std::string path =
      fmt::format("{}{}{}.log", folder, prefix, core::LocalTime::Format("yyyy-MM-dd-hhmmss"));
  core::Logger::Log(path);
  // Append mode keeps the text of an earlier dump that has the same prefix and stamp.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) throw Error("The diagnostic file '{}' cannot be opened", path);
  out << "===================================================== " << kLineEnd << kLineEnd;
  return out;
}

}  // namespace

float ProfileManager::RealTime() { return static_cast<float>(engine::Time::realTimeSinceLaunch()); }

// Zero in the time fields means the moment of launch, not now. The first frame-rate sample after
// Init therefore spans all the time since launch, and a step set later is measured from launch
// until a sweep has run.
void ProfileManager::Init() {
  onLowMemory = nullptr;
  m_LastABUnloadTime = 0;
  m_LastAssetUnloadTime = 0;
  lastFpsTime = 0;
  deltaTime = 0;
  frameCount = 0;
  fps = 0;
  m_ABUnloadStep = 0;
  m_AssetUnloadStep = 0;
  m_ABCacheTime = 0;
  m_AssetUnCacheTime = 0;
  nextUpdateTime = 0;
  updateInterval = 10;
}

void ProfileManager::NewUpdate() {
  const float now = RealTime();
  ++frameCount;
  deltaTime = now - lastFpsTime;
  // Seven frames in 0.112 seconds give 62.5, cut to 62. Until the window is exceeded, fps keeps
  // the previous sample's value, and the division never sees a zero time.
  if (deltaTime > kFpsWindow) {
    fps = static_cast<int>(static_cast<float>(frameCount) / deltaTime);
    lastFpsTime = now;
    frameCount = 0;
  }
  // With a step of 30 and the last sweep at 100 seconds, the next one runs on the first frame at
  // or after 130. The sweep stamps its own time, which restarts the wait.
  if (m_AssetUnloadStep >= 1 && now - m_LastAssetUnloadTime >= static_cast<float>(m_AssetUnloadStep))
    UnloadUnuseAssetByCount(static_cast<float>(m_AssetUnCacheTime));
}

// Restart and Destroy drop just the handler; steps, cache times and frame counters stay until
// Init.
void ProfileManager::Restart() { onLowMemory = nullptr; }
void ProfileManager::Destroy() { onLowMemory = nullptr; }

// Divides by a million, not by 1024 squared: 536,870,912 bytes read as about 536.87.
float ProfileManager::GetTotalReservedMemory() const {
  return static_cast<float>(engine::Profiler::GetTotalReservedMemory()) * ByteToM;
}
float ProfileManager::GetTotalUnusedReservedMemory() const {
  return static_cast<float>(engine::Profiler::GetTotalUnusedReservedMemory()) * ByteToM;
}
float ProfileManager::GetManagedHeapSize() const {
  return static_cast<float>(engine::Profiler::GetHeapSize()) * ByteToM;
}
float ProfileManager::GetManagedUsedSizeg() const {
  return static_cast<float>(engine::Profiler::GetHeapUsedSize()) * ByteToM;
}

// Passed on in the facade's own unit, without the ByteToM scaling used above.
float ProfileManager::GetProcessMemory() const {
  return platform::GameSdkManager::Instance().GetProcessMemory();
}

float ProfileManager::GetLuaMemory() const { return script::LuaManager::Instance().GetMemory(); }

int ProfileManager::GetABCacheCount() const { return ResourceManager::Instance().GetABCacheCount(); }
int ProfileManager::GetRawAssetCacheCount() const {
  return ResourceManager::Instance().GetRawAssetCacheCount();
}
int ProfileManager::GetMissingBundleCount() const {
  return ResourceManager::Instance().GetMissingBundleCount();
}

void ProfileManager::SetFrameRate(int frameRate) { Application::SetTargetFrameRate(frameRate); }
// The configured rate is read at each call, so a changed setting is picked up here.
void ProfileManager::ResetFrameRate() { Application::SetTargetFrameRate(core::ConfigManager::FrameRate()); }

void ProfileManager::SetLoadingPriority(int p) {
  if (p < 0 || p > kHighestPriority) return;
  Application::SetBackgroundLoadingPriority(static_cast<ThreadPriority>(p));
}

void ProfileManager::SetAsyncUploadTimeSlice(int timeSlice) {
  Application::SetAsyncUploadTimeSlice(timeSlice);
}

// Leaving quick mode sets the configured frame rate and the normal values. It does not bring back
// what SetFrameRate, SetLoadingPriority or SetAsyncUploadTimeSlice had set before.
void ProfileManager::SetLoadAssetQuick(bool quick) {
  if (quick) {
    Application::SetTargetFrameRate(kQuickFrameRate);
    Application::SetBackgroundLoadingPriority(ThreadPriority::High);
    Application::SetAsyncUploadTimeSlice(kQuickUploadTimeSlice);
  } else {
    Application::SetTargetFrameRate(core::ConfigManager::FrameRate());
    Application::SetBackgroundLoadingPriority(ThreadPriority::Normal);
    Application::SetAsyncUploadTimeSlice(kNormalUploadTimeSlice);
  }
}

void ProfileManager::SetIsAsync(bool isAsync) { resources::AssetManager::Instance().SetIsAsync(isAsync); }

// The last sweep time is left alone, so a shorter step can make a sweep due on the very next
// update.
void ProfileManager::SetConfig(int abUnloadStep, int assetUnloadStep, int abCacheTime, int assetCacaheTime) {
  m_ABUnloadStep = abUnloadStep;
  m_AssetUnloadStep = assetUnloadStep;
  m_ABCacheTime = abCacheTime;
  m_AssetUnCacheTime = assetCacaheTime;
}

void ProfileManager::UnloadUnuseAssetByCount(float cacheTime) {
  ResourceManager::Instance().UnloadUnuseAssetByCount(cacheTime);
  // Stamped after the sweep, so the time the sweep itself takes does not count towards the next
  // wait.
  m_LastAssetUnloadTime = RealTime();
}

void ProfileManager::UnloadUnuseABByCount(int sec) {
  ResourceManager::Instance().UnloadUnuseABByCount(sec);
  m_LastABUnloadTime = RealTime();
}

// The facade reads 0 or less as the current game time.
void ProfileManager::UnloadKeepUnloadedAB(int sec) {
  ResourceManager::Instance().UnloadKeepUnloadedAB(static_cast<float>(sec));
}
void ProfileManager::UnloadNotRefCountAB(int sec) {
  ResourceManager::Instance().UnloadNotRefCountAB(static_cast<float>(sec));
}

// Leaves m_LastAssetUnloadTime as it is, so the automatic sweep keeps its schedule.
void ProfileManager::UnloadUnuseAssetByScene(float cacheTime) {
  ResourceManager::Instance().UnloadUnuseAssetByScene(cacheTime);
}

void ProfileManager::DestroySceneObject(int sec) {
  resources::ObjectManager::Instance().DestroySceneObject(static_cast<float>(sec), false);
}

void ProfileManager::ReleaseSceneObject(int seconds, int maxCount) {
  resources::ObjectManager::Instance().ReleaseSceneObject(seconds, maxCount);
}

// The level has no effect here or in ForceGC.
void ProfileManager::ForceUnload(int /*level*/) { engine::Asset::UnloadUnused(); }

// The scripts' heap is the one that collects garbage.
void ProfileManager::ForceGC(int /*level*/) {
  // Without a script manager there is no script heap to collect, so the call does nothing.
  if (!script::LuaManager::HasInstance()) return;
  script::LuaManager::Instance().FullGC();
}

void ProfileManager::OnLowMemory() {
  if (onLowMemory) onLowMemory();
}

void ProfileManager::LogReflectionUsed() {
  std::ofstream out = OpenDump("/reflection_");
  for (const auto& record : resources::ABManager::Instance().abInfoCache())
    if (record->AbLoaded()) out << record->ToString() << ' ' << kLineEnd << kLineEnd;
}

void ProfileManager::LogAssetBunldeInfo() {
  std::ofstream out = OpenDump("/assetbundle_");
  // Without a name list the file holds just its header. The number on each line is the name's
  // position in the list.
  if (const std::vector<std::string>* names = resources::LoaderHelper::ABNames())
    for (size_t index = 0; index < names->size(); ++index) out << index << ' ' << (*names)[index] << kLineEnd;
}

void ProfileManager::LogAssetsInfo() {
  std::ofstream out = OpenDump("/assets_");
  float total = 0;
  // A whole-bundle entry counts every object it holds.
  for (const auto& [key, record] : resources::AssetManager::Instance().AssetInfoCache()) {
    // Sizes are summed as 64-bit integers and turned into a float once per entry, so adding many
    // small objects loses no bytes to rounding.
    int64_t bytes = engine::Profiler::GetRuntimeMemorySize(record->m_RawObject.get());
    if (record->m_RawObjects)
      for (const auto& [name, object] : *record->m_RawObjects)
        bytes += engine::Profiler::GetRuntimeMemorySize(object.get());
    const float megabytes = static_cast<float>(bytes) * ByteToM;
    // An object cached under two keys is counted under both, and so twice in the total.
    total += megabytes;
    out << fmt::format("{} {}MB", key, megabytes) << kLineEnd;
  }
  out << fmt::format("Total: {}MB", total) << kLineEnd;
}

}  // namespace ormo::app
