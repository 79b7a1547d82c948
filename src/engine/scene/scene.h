// Scenes: the loaded worlds that own scene objects, and the manager that loads and unloads them.
//
// One scene is active: new objects go there. Objects marked to survive loads live in a scene of their own
// that is never unloaded. A scene's content comes from a scene asset that a source (the bundles, the packaged
// resources) provides by name.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/routine/routine.h"

namespace ormo::engine {

namespace world {
class Internals;
}  // namespace world

class SceneObject;
class SceneAsset;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A value that names a scene; it turns invalid once the scene is unloaded.
class Scene {
 public:
  Scene() = default;

  bool IsValid() const;
  std::string name() const;
  std::string path() const;
  bool isLoaded() const;
  int rootCount() const;
  std::vector<SceneObject*> GetRootObjects() const;
  int handle() const { return index_; }

  bool operator==(const Scene&) const = default;

  static void Describe(auto& type) {
    type.Named("Scene");
    type.Method("IsValid", &Scene::IsValid);
    type.Property("name", &Scene::name);
    type.Property("path", &Scene::path);
    type.Property("isLoaded", &Scene::isLoaded);
    type.Property("rootCount", &Scene::rootCount);
    type.Property("handle", &Scene::handle);
    type.Method("GetRootObjects", &Scene::GetRootObjects);
  }

 private:
  friend class World;
  friend class world::Internals;
  Scene(int index, uint32_t generation) : index_(index), generation_(generation) {}

  int index_ = -1;
  uint32_t generation_ = 0;
};

// A scene load in progress. Its progress stops at 0.9 while activation is not allowed.
class SceneLoad final : public Request {
 public:
  bool done() const override { return done_; }
  float progress() const override { return progress_; }
  bool allowSceneActivation = true;
  bool isDone() const { return done_; }
  // Called once, when the scene has been loaded or the load has failed.
  Callback<void(bool loaded)> completed;

  static void Describe(auto& type) {
    type.Named("SceneLoad");
    type.Property("isDone", &SceneLoad::isDone);
    type.Property("progress", &SceneLoad::progress);
    type.Field("allowSceneActivation", &SceneLoad::allowSceneActivation);
  }

 private:
  friend class World;
  friend class world::Internals;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  int frames_left_ = 0;
  bool unload_ = false;
  bool done_ = false;
  float progress_ = 0;
};

class SceneManager {
 public:
  // Finds a scene's content by name; answers null when it has none. Sources are asked newest first.
  using Source = std::function<SceneAsset*(std::string_view name)>;
  static void AddSource(Source source);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static Scene GetSceneAt(int index);
  static int sceneCount();
  static Scene CreateScene(std::string name);
  static void MoveToScene(SceneObject* object, Scene scene);

  // Loads at once. Single mode unloads every other scene but the one of the surviving objects. Answers
  // false, with a log line, when no source has the scene.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over a few frames; null, with a log line, when no source has the scene.
  static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoad> UnloadSceneAsync(Scene scene);
  static std::shared_ptr<SceneLoad> UnloadSceneAsyncNamed(std::string_view name);

  static void Describe(auto& type) {
    type.Named("SceneManager");
    type.Static("GetActiveScene", &SceneManager::GetActiveScene);
    type.Static("SetActiveScene", &SceneManager::SetActiveScene);
    type.Static("GetSceneByName", &SceneManager::GetSceneByName);
    type.Static("GetSceneAt", &SceneManager::GetSceneAt);
    type.StaticProperty("sceneCount", &SceneManager::sceneCount);
    type.Static("CreateScene", &SceneManager::CreateScene);
    type.Static("MoveToScene", &SceneManager::MoveToScene);
    type.Static("LoadScene", &SceneManager::LoadScene, Defaults(LoadSceneMode::Single));
    type.Static("LoadSceneAsync", &SceneManager::LoadSceneAsync, Defaults(LoadSceneMode::Single));
    type.Static("UnloadSceneAsync", &SceneManager::UnloadSceneAsync);
    type.Static("UnloadSceneAsync", &SceneManager::UnloadSceneAsyncNamed);
    type.Enum("LoadSceneMode", {{"Single", 0}, {"Additive", 1}});
  }
};

}  // namespace ormo::engine
