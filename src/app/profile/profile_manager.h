// ProfileManager: the per-frame manager through which the scripts measure the client (frame rate, memory,
// cache sizes), tune loading (target frame rate, background-loading priority, upload time slice, a quick
// mode), ask for resource and object sweeps, hear the system's low-memory warning, and dump the caches into
// diagnostic files under "<data>/logs".
//
// It owns one policy: every m_AssetUnloadStep seconds of real time it sweeps the assets that have been idle
// for longer than m_AssetUnCacheTime. Both numbers come from the scripts (SetConfig); until they are set,
// nothing is swept. The app driver creates it, drives it every frame and registers OnLowMemory with the
// engine's low-memory event once. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"

namespace ormo::app {

class ProfileManager : public core::BaseManager<ProfileManager> {
 public:
  using LowMemoryHandler = engine::Callback<void()>;

  // A window longer than this ends a frame-rate sample, in seconds of real time.
  static constexpr float kFpsWindow = 0.1f;
  static constexpr int kQuickFrameRate = 15;
  static constexpr int kQuickUploadTimeSlice = 8;  // milliseconds
  static constexpr int kNormalUploadTimeSlice = 2;

  ProfileManager() = default;
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;

  const float ByteToM = 0.000001f;  // bytes to decimal megabytes
  float lastFpsTime = 0;            // real time of the last sample
  float deltaTime = 0;              // real time since lastFpsTime
  int frameCount = 0;               // frames since the last sample
  int fps = 0;
  int m_ABUnloadStep = 0;      // seconds; stored for the scripts, drives nothing
  int m_AssetUnloadStep = 0;   // seconds between automatic asset sweeps; 0 or less: none
  int m_ABCacheTime = 0;       // seconds; stored for the scripts, drives nothing
  int m_AssetUnCacheTime = 0;  // idle seconds after which an asset is swept
  float m_LastABUnloadTime = 0;
  float m_LastAssetUnloadTime = 0;
  LowMemoryHandler onLowMemory;

  void Init() override;
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  int GetFps() const { return fps; }
  float GetTotalReservedMemory() const;
  float GetTotalUnusedReservedMemory() const;
  float GetManagedHeapSize() const;
  float GetManagedUsedSizeg() const;
  // The SDK facade's figure for the whole process.
  float GetProcessMemory() const;
  float GetLuaMemory() const;
  int GetABCacheCount() const;
  int GetRawAssetCacheCount() const;
  int GetMissingBundleCount() const;

  void SetFrameRate(int frameRate);
  void ResetFrameRate();
  // 0 low, 1 below normal, 2 normal, 3, 4 high; other values are ignored.
  void SetLoadingPriority(int p);
  void SetAsyncUploadTimeSlice(int timeSlice);
  void SetLoadAssetQuick(bool quick);
  void SetIsAsync(bool isAsync);
  void SetConfig(int abUnloadStep, int assetUnloadStep, int abCacheTime, int assetCacaheTime);

  void UnloadUnuseAssetByCount(float cacheTime);
  void UnloadUnuseABByCount(int sec);
  // 0 or less stands for the current game time.
  void UnloadKeepUnloadedAB(int sec);
  void UnloadNotRefCountAB(int sec);
  void UnloadUnuseAssetByScene(float cacheTime);
  void DestroySceneObject(int sec);
  void ReleaseSceneObject(int seconds, int maxCount);
  void ForceUnload(int level);
  void ForceGC(int level);

  void OnLowMemory();

  void LogReflectionUsed();
  void LogAssetBunldeInfo();
  void LogAssetsInfo();

  static void Describe(auto& type) {
    type.Named("ProfileManager");
    type.StaticProperty("Instance", &ProfileManager::Instance,
                        engine::Says("the one profiling manager, made on first use"));
    type.Field("onLowMemory", &ProfileManager::onLowMemory,
               engine::Says("the handler called when the device runs low on memory"));
    type.Method("Init", &ProfileManager::Init, engine::Says("", "clears the handler, steps and cache times"));
    type.Method("NewUpdate", &ProfileManager::NewUpdate,
                engine::Says("", "measures the frame rate and runs the automatic asset sweep"));
    type.Method("Restart", &ProfileManager::Restart, engine::Says("", "clears the low-memory handler"));
    type.Method("Destroy", &ProfileManager::Destroy, engine::Says("", "clears the low-memory handler"));
    type.Method("GetFps", &ProfileManager::GetFps, engine::Says("", "the last measured frame rate"));
    type.Method("GetTotalReservedMemory", &ProfileManager::GetTotalReservedMemory,
                engine::Says("", "memory reserved by the engine, in megabytes"));
    type.Method("GetTotalUnusedReservedMemory", &ProfileManager::GetTotalUnusedReservedMemory,
                engine::Says("", "reserved memory not in use, in megabytes"));
    type.Method("GetManagedHeapSize", &ProfileManager::GetManagedHeapSize,
                engine::Says("", "the managed heap's size, in megabytes"));
    type.Method("GetManagedUsedSizeg", &ProfileManager::GetManagedUsedSizeg,
                engine::Says("", "the managed heap's use, in megabytes"));
    type.Method("GetProcessMemory", &ProfileManager::GetProcessMemory,
                engine::Says("", "the SDK's figure for the whole process"));
    type.Method("GetLuaMemory", &ProfileManager::GetLuaMemory, engine::Says("", "the scripts' heap"));
    type.Method("GetABCacheCount", &ProfileManager::GetABCacheCount,
                engine::Says("", "the number of open bundles"));
    type.Method("GetRawAssetCacheCount", &ProfileManager::GetRawAssetCacheCount,
                engine::Says("", "the number of cached objects"));
    type.Method("GetMissingBundleCount", &ProfileManager::GetMissingBundleCount,
                engine::Says("", "the number of bundles being fetched"));
    type.Method("SetFrameRate", &ProfileManager::SetFrameRate,
                engine::Says("frameRate", "the frame rate the client aims at"));
    type.Method("ResetFrameRate", &ProfileManager::ResetFrameRate,
                engine::Says("", "aims at the configured frame rate again"));
    type.Method(
        "SetLoadingPriority", &ProfileManager::SetLoadingPriority,
        engine::Says("p", "background loading's thread priority: 0 low, 1 below normal, 2 normal, 4 high"));
    type.Method(
        "SetAsyncUploadTimeSlice", &ProfileManager::SetAsyncUploadTimeSlice,
        engine::Says("timeSlice", "milliseconds a frame for uploading what loaded in the background"));
    type.Method("SetLoadAssetQuick", &ProfileManager::SetLoadAssetQuick,
                engine::Says("quick", "loads faster at 15 frames a second, or back to normal"));
    type.Method("SetIsAsync", &ProfileManager::SetIsAsync,
                engine::Says("isAsync", "opens bundle files over frames or at once"));
    type.Method(
        "SetConfig", &ProfileManager::SetConfig,
        engine::Says("abUnloadStep, assetUnloadStep, abCacheTime, assetCacaheTime",
                     "the sweep steps and cache times in seconds; the asset ones drive the automatic sweep"));
    type.Method("UnloadUnuseAssetByCount", &ProfileManager::UnloadUnuseAssetByCount,
                engine::Says("cacheTime", "unloads cached assets idle for longer than cacheTime seconds"));
    type.Method("UnloadUnuseABByCount", &ProfileManager::UnloadUnuseABByCount,
                engine::Says("sec", "closes bundles idle for sec seconds"));
    type.Method("UnloadKeepUnloadedAB", &ProfileManager::UnloadKeepUnloadedAB,
                engine::Says("sec", "closes kept bundles last used before sec (0: now)"));
    type.Method("UnloadNotRefCountAB", &ProfileManager::UnloadNotRefCountAB,
                engine::Says("sec", "closes unreferenced bundles last used before sec (0: now)"));
    type.Method("UnloadUnuseAssetByScene", &ProfileManager::UnloadUnuseAssetByScene,
                engine::Says("cacheTime", "gives back one reference of the active scene's bundle"));
    type.Method("DestroySceneObject", &ProfileManager::DestroySceneObject,
                engine::Says("sec", "destroys pooled instances idle for more than sec seconds"));
    type.Method(
        "ReleaseSceneObject", &ProfileManager::ReleaseSceneObject,
        engine::Says("seconds, maxCount", "releases up to maxCount pooled instances idle for seconds"));
    type.Method("ForceUnload", &ProfileManager::ForceUnload,
                engine::Says("level", "unloads every asset that nothing refers to"));
    type.Method("ForceGC", &ProfileManager::ForceGC,
                engine::Says("level", "collects the scripts' garbage in full"));
    type.Method("OnLowMemory", &ProfileManager::OnLowMemory, engine::Says("", "runs the low-memory handler"));
    type.Method("LogReflectionUsed", &ProfileManager::LogReflectionUsed,
                engine::Says("", "writes the open bundles to a file in logs/"));
    type.Method("LogAssetBunldeInfo", &ProfileManager::LogAssetBunldeInfo,
                engine::Says("", "writes the manifest's bundles to a file in logs/"));
    type.Method("LogAssetsInfo", &ProfileManager::LogAssetsInfo,
                engine::Says("", "writes the cached assets and their sizes to a file in logs/"));
  }

 private:
  static float RealTime();
};

}  // namespace ormo::app
