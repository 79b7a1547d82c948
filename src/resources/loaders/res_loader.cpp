/*
 * Loads assets and scenes without asset bundles. ResLoader reads from one packaged resource file
 * and logs an error for a path that yields nothing; the RawLoader methods here answer asynchronous
 * asset requests with nothing and still load scenes. Asynchronous asset loads run as routines on
 * the loader host, while asynchronous scene loads of both classes go through the serial job queue,
 * so they wait their turn behind earlier jobs.
 */
#include "resources/loaders/res_loader.h"

#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "resources/cache/loader_component.h"
#include "resources/paths/device_roots.h"

namespace ormo::resources {
namespace {

using core::Logger;
using engine::Routine;

constexpr const char* kPackagedResources = "/resources.ab";

void LogWrongPath(const std::string& path) { Logger::LogError("the res path is wrong: " + path, true); }

Routine WaitOneFrame() { co_await engine::NextFrame(); }

// A scene load as a job of the serial job queue, reporting progress every `wait` seconds.
Routine StartLoadScene(std::string path, FinishCallback finish, LoadProgressCallback progress,
                       LoadSceneMode mode, double wait) {
  co_await engine::NextFrame();
  const std::shared_ptr<engine::SceneLoad> operation = engine::SceneManager::LoadSceneAsync(path, mode);
  if (!operation) {
    if (finish) finish(false);
    co_return;
  }
  // Progress is reported only while the load is running; its end is told by `finish` alone, with
  // no last report of 1.
  while (!operation->done()) {
    if (progress) progress(operation->progress());
    co_await engine::Seconds(wait);
  }
  operation->allowSceneActivation = true;
  if (finish) finish(true);
}

}  // namespace

ResLoader::ResLoader() {
  // A resource file that was set earlier is kept; the packaged one is only the default.
  if (engine::Resources::file().empty())
    engine::Resources::SetFile(DevicePaths::Get().dataPath + kPackagedResources);
}

// Resources are looked up without their extension: "ui/icon.png" is asked for as "ui/icon".
std::string ResLoader::FullName(const std::string& path) { return WithoutExtension(path); }

engine::Object* ResLoader::Load(const std::string& path) {
  engine::Asset* asset = engine::Resources::Load(FullName(path), engine::ClassOf<engine::Asset>());
  if (!asset) LogWrongPath(path);
  return asset;
}

void ResLoader::LoadAsync(const std::string& path, AssetCallback callback) {
  LoaderComponent::Instance()->StartRoutine(ILoadAsync(path, std::move(callback)));
}

// The path is a copy because it is still needed for the error message after the wait.
Routine ResLoader::ILoadAsync(std::string path, AssetCallback callback) {
  std::shared_ptr<engine::AssetRequest> request =
      engine::Resources::LoadAsync(FullName(path), engine::ClassOf<engine::Asset>());
  if (request) co_await engine::Until(request);
  engine::Asset* asset = request ? request->asset() : nullptr;
  if (!asset) LogWrongPath(path);
  if (callback) callback(asset);
}

// Looks up the one asset at the path, so a successful result has exactly one element.
std::optional<AssetList> ResLoader::Loads(const std::string& path, const engine::ClassInfo& type) {
  engine::Asset* asset = engine::Resources::Load(FullName(path), type);
  if (!asset) {
    LogWrongPath(path);
    return std::nullopt;
  }
  return AssetList{asset};
}

void ResLoader::LoadsAsync(const std::string& path, AssetsCallback callback) {
  // The queued job only waits a frame and carries no result. The load below runs at once, and the
  // callback is called before this method returns.
  core::CoroutineManager::Instance().EnqueueAction(WaitOneFrame());
  std::optional<AssetList> objects = Loads(path, engine::ClassOf<engine::Asset>());
  if (callback) callback(std::move(objects));
}

void ResLoader::LoadScene(const std::string& path) {
  engine::SceneManager::LoadScene(path, LoadSceneMode::Single);
}

void ResLoader::LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                               LoadSceneMode mode) {
  // The callbacks are moved into the job because it can start long after this call has returned.
  core::CoroutineManager::Instance().EnqueueAction(
      StartLoadScene(path, std::move(finish), std::move(progress), mode, waitTime));
}

// Keeps the extension, unlike ResLoader: "ui/icon.png" becomes "Assets/RawResources/ui/icon.png".
std::string RawLoader::FullName(const std::string& path) { return "Assets/RawResources/" + path; }

void RawLoader::CheckObjectName(const engine::Object* obj, const std::string& path) {
  // The dot makes the name end where the extension starts: an object "hero" fits "chars/hero.png"
  // but is logged for "chars/hero2.png". A null object is not reported.
  if (obj && path.find(obj->name() + ".") == std::string::npos) {
    engine::Log::Error(" Check Object Name {} > {} ", obj->name(), path);
  }
}

Routine RawLoader::NextFrame() { return WaitOneFrame(); }

void RawLoader::LoadAsync(const std::string& path, AssetCallback callback) {
  LoaderComponent::Instance()->StartRoutine(ILoadAsync(path, std::move(callback)));
}

// Reports null after one frame, so the caller still gets its answer later, as from a real load.
Routine RawLoader::ILoadAsync(std::string /*path*/, AssetCallback callback) {
  co_await engine::NextFrame();
  if (callback) callback(nullptr);
}

// Answers at once, inside the call.
void RawLoader::LoadsAsync(const std::string&, AssetsCallback callback) {
  if (callback) callback(std::nullopt);
}

void RawLoader::LoadScene(const std::string& path) {
  engine::SceneManager::LoadScene(path, LoadSceneMode::Single);
}

void RawLoader::LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                               LoadSceneMode mode) {
  core::CoroutineManager::Instance().EnqueueAction(
      StartLoadScene(path, std::move(finish), std::move(progress), mode, waitTime));
}

}  // namespace ormo::resources
