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
    type.StaticProperty("Instance", &ProfileManager::Instance);
    type.Field("onLowMemory", &ProfileManager::onLowMemory);
    type.Method("Init", &ProfileManager::Init);
    type.Method("NewUpdate", &ProfileManager::NewUpdate);
    type.Method("Restart", &ProfileManager::Restart);
    type.Method("Destroy", &ProfileManager::Destroy);
    type.Method("GetFps", &ProfileManager::GetFps);
    type.Method("GetTotalReservedMemory", &ProfileManager::GetTotalReservedMemory);
    type.Method("GetTotalUnusedReservedMemory", &ProfileManager::GetTotalUnusedReservedMemory);
    type.Method("GetManagedHeapSize", &ProfileManager::GetManagedHeapSize);
    type.Method("GetManagedUsedSizeg", &ProfileManager::GetManagedUsedSizeg);
    type.Method("GetProcessMemory", &ProfileManager::GetProcessMemory);
    type.Method("GetLuaMemory", &ProfileManager::GetLuaMemory);
    type.Method("GetABCacheCount", &ProfileManager::GetABCacheCount);
    type.Method("GetRawAssetCacheCount", &ProfileManager::GetRawAssetCacheCount);
    type.Method("GetMissingBundleCount", &ProfileManager::GetMissingBundleCount);
    type.Method("SetFrameRate", &ProfileManager::SetFrameRate);
    type.Method("ResetFrameRate", &ProfileManager::ResetFrameRate);
    type.Method("SetLoadingPriority", &ProfileManager::SetLoadingPriority);
    type.Method("SetAsyncUploadTimeSlice", &ProfileManager::SetAsyncUploadTimeSlice);
    type.Method("SetLoadAssetQuick", &ProfileManager::SetLoadAssetQuick);
    type.Method("SetIsAsync", &ProfileManager::SetIsAsync);
    type.Method("SetConfig", &ProfileManager::SetConfig);
    type.Method("UnloadUnuseAssetByCount", &ProfileManager::UnloadUnuseAssetByCount);
    type.Method("UnloadUnuseABByCount", &ProfileManager::UnloadUnuseABByCount);
    type.Method("UnloadKeepUnloadedAB", &ProfileManager::UnloadKeepUnloadedAB);
    type.Method("UnloadNotRefCountAB", &ProfileManager::UnloadNotRefCountAB);
    type.Method("UnloadUnuseAssetByScene", &ProfileManager::UnloadUnuseAssetByScene);
    type.Method("DestroySceneObject", &ProfileManager::DestroySceneObject);
    type.Method("ReleaseSceneObject", &ProfileManager::ReleaseSceneObject);
    type.Method("ForceUnload", &ProfileManager::ForceUnload);
    type.Method("ForceGC", &ProfileManager::ForceGC);
    type.Method("OnLowMemory", &ProfileManager::OnLowMemory);
    type.Method("LogReflectionUsed", &ProfileManager::LogReflectionUsed);
    type.Method("LogAssetBunldeInfo", &ProfileManager::LogAssetBunldeInfo);
    type.Method("LogAssetsInfo", &ProfileManager::LogAssetsInfo);
  }

 private:
  static float RealTime();
};

}  // namespace ormo::app
