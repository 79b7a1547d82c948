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
    type.Method("IsValid", &Scene::IsValid,
                Says("", "true while the scene is loaded; a Scene turns invalid once its scene is unloaded"));
    type.Property("name", &Scene::name, Says("the scene's name, \"\" when it is not valid"));
    type.Property("path", &Scene::path, Says("the name the scene was loaded by, \"\" when it is not valid"));
    type.Property("isLoaded", &Scene::isLoaded, Says("true while the scene is loaded"));
    type.Property("rootCount", &Scene::rootCount, Says("how many objects sit at the scene's root"));
    type.Property("handle", &Scene::handle, Says("a number that tells loaded scenes apart"));
    type.Method("GetRootObjects", &Scene::GetRootObjects,
                Says("", "the objects at the scene's root, in order; empty for an invalid scene"));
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
    type.Property("isDone", &SceneLoad::isDone,
                  Says("true once the scene has been loaded or unloaded, or the load has failed"));
    type.Property("progress", &SceneLoad::progress,
                  Says("from 0 to 1; it stops at 0.9 while allowSceneActivation is false"));
    type.Field(
        "allowSceneActivation", &SceneLoad::allowSceneActivation,
        Says(
            "while false, a loaded scene waits at 0.9 before it becomes part of the world; true by default"));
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
    type.Static("GetActiveScene", &SceneManager::GetActiveScene,
                Says("", "the scene that new objects go into"));
    type.Static("SetActiveScene", &SceneManager::SetActiveScene,
                Says("scene",
                     "makes a loaded scene the one new objects go into; false for an invalid scene or the "
                     "scene of the objects kept through loads"));
    type.Static("GetSceneByName", &SceneManager::GetSceneByName,
                Says("name", "the loaded scene of that name (or loaded by that name), or an invalid Scene"));
    type.Static("GetSceneAt", &SceneManager::GetSceneAt,
                Says("index", "the loaded scene at index, counting from 0, or an invalid Scene"));
    type.StaticProperty(
        "sceneCount", &SceneManager::sceneCount,
        Says("how many scenes are loaded, the one of the objects kept through loads not counted"));
    type.Static(
        "CreateScene", &SceneManager::CreateScene,
        Says("name", "makes an empty scene of that name; an error when one of that name is loaded already"));
    type.Static("MoveToScene", &SceneManager::MoveToScene,
                Says("object, scene",
                     "moves a root object, with everything below it, into scene; a child object or an "
                     "invalid scene does nothing"));
    type.Static("LoadScene", &SceneManager::LoadScene, Defaults(LoadSceneMode::Single),
                Says("name, mode",
                     "loads the scene of that name now; Single (the default) unloads every other scene "
                     "first, except the objects kept through loads, Additive keeps them; false, with a log "
                     "line, when no content has that scene"));
    type.Static("LoadSceneAsync", &SceneManager::LoadSceneAsync, Defaults(LoadSceneMode::Single),
                Says("name, mode",
                     "loads the scene over a few frames and answers the load, whose isDone and progress tell "
                     "how far it is; mode as in LoadScene (left out: Single); nil, with a log line, when no "
                     "content has that scene"));
    type.Static("UnloadSceneAsync", &SceneManager::UnloadSceneAsync,
                Says("scene",
                     "unloads the scene over the next frame and answers the load, whose isDone turns true "
                     "when it is gone; nil for an invalid scene"));
    type.Static("UnloadSceneAsync", &SceneManager::UnloadSceneAsyncNamed,
                Says("name", "the same for the loaded scene of that name"));
    type.Enum("LoadSceneMode", {{"Single", 0}, {"Additive", 1}},
              Says("Single replaces the loaded scenes, Additive loads beside them"));
  }
};

}  // namespace ormo::engine
