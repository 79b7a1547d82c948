/*
 * Answers questions about scenes and carries out their loading and unloading on the shared world
 * state. A Scene is only an index and a generation, checked against that state at each use.
 * Immediate loads go straight to LoadNow, while asynchronous ones queue a SceneLoad that
 * AdvanceSceneLoads counts down and then finishes through the same helpers.
 */
#include "engine/scene/scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_state.h"
#include "engine/time/time.h"

namespace ormo::engine {

using world::state;

bool Scene::IsValid() const {
  const world::SceneData* scene = world::Internals::SceneAt(index_);
  // The generation tells apart scenes that held the same index: a Scene with generation 1 does not
  // match an entry whose generation is 2.
  return scene && scene->generation == generation_;
}
// Validity is checked before indexing, here and in the getters below, because a default Scene
// holds index -1.
std::string Scene::name() const { return IsValid() ? state->scenes[index_].name : std::string(); }
std::string Scene::path() const { return IsValid() ? state->scenes[index_].path : std::string(); }
bool Scene::isLoaded() const { return IsValid(); }
int Scene::rootCount() const { return IsValid() ? static_cast<int>(state->scenes[index_].roots.size()) : 0; }
std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> roots;
  if (IsValid())
    for (Transform* root : state->scenes[index_].roots) roots.push_back(&root->sceneObject());
  return roots;
}

void SceneManager::AddSource(Source source) { state->sources.push_back(std::move(source)); }

Scene SceneManager::GetActiveScene() {
  return world::Internals::MakeScene(world::Internals::ActiveSceneIndex());
}

bool SceneManager::SetActiveScene(Scene scene) {
  // The persistent scene is refused, so it cannot be made active through this call.
  if (!scene.IsValid() || scene.handle() == state->persistent) return false;
  state->active = scene.handle();
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (size_t i = 0; i < state->scenes.size(); ++i) {
    const world::SceneData& scene = state->scenes[i];
    // Either the name or the path may match; with several matches the earliest entry wins.
    if (scene.loaded && !scene.persistent && (scene.name == name || scene.path == name))
      return world::Internals::MakeScene(static_cast<int>(i));
  }
  return {};
}

int SceneManager::sceneCount() {
  int count = 0;
  for (const world::SceneData& scene : state->scenes) count += scene.loaded && !scene.persistent;
  return count;
}

Scene SceneManager::GetSceneAt(int index) {
  if (index < 0) return {};
  for (size_t i = 0; i < state->scenes.size(); ++i) {
    const world::SceneData& scene = state->scenes[i];
    // The index drops only at scenes that count, as the tests before it short-circuit. With
    // entries persistent, A, B and index 1, A lowers it to 0 and B is the answer.
    if (scene.loaded && !scene.persistent && index-- == 0)
      return world::Internals::MakeScene(static_cast<int>(i));
  }
  return {};
}

Scene SceneManager::CreateScene(std::string name) {
  if (GetSceneByName(name).IsValid()) throw Error("a scene named \"{}\" is loaded already", name);
  return world::Internals::MakeScene(world::Internals::AddSceneForLoad(std::move(name)));
}

void SceneManager::MoveToScene(SceneObject* object, Scene scene) {
  // Only roots move; a child would otherwise be split from the parent it hangs under.
  if (!object || object->destroyed() || !scene.IsValid() || object->transform().parent()) return;
  world::Internals::MoveToScene(*object, scene.handle());
}

namespace {

SceneAsset* FindSceneContent(std::string_view name) {
  const auto& sources = state->sources;
  // Walks backwards, so a source added later overrides an earlier one that has the same name.
  for (auto source = sources.rbegin(); source != sources.rend(); ++source)
    if (SceneAsset* content = (*source)(name)) return content;
  return nullptr;
}

void UnloadSceneNow(int index) {
  world::SceneData* scene = world::Internals::SceneAt(index);
  if (!scene) return;
  // Iterates over a copy, so the loop stays valid if destroying an object changes the scene's root
  // list.
  for (Transform* root : std::vector<Transform*>(scene->roots))
    world::Internals::DestroyNow(root->sceneObject());
  scene->loaded = false;
  scene->roots.clear();
}

bool LoadNow(SceneAsset& content, std::string_view name, LoadSceneMode mode) {
  world::Internals::ActiveSceneIndex();  // settles the scene active until now, as asking for it does
  if (mode == LoadSceneMode::Single) {
    for (size_t i = 0; i < state->scenes.size(); ++i)
      if (state->scenes[i].loaded && !state->scenes[i].persistent) UnloadSceneNow(static_cast<int>(i));
  }
  // In Single mode this must follow the unloading loop, which would otherwise take down the new
  // scene as well.
  const int index = world::Internals::LoadSceneContent(content, name, mode);
  if (mode == LoadSceneMode::Single) {
    state->active = index;
    Time::MarkSceneLoaded();
  }
  return true;
}

// Scene loads take a fixed number of frames, so that a run with a fixed step repeats exactly.
constexpr int kSceneLoadFrames = 2;

}  // namespace

// Finishes queued loads in order. The size is read anew each round, so a load queued by a
// completion callback is already counted down in this pass.
void world::Internals::AdvanceSceneLoads() {
  auto& loads = state->loads;
  for (size_t i = 0; i < loads.size(); ++i) {
    // A copy of the pointer keeps the load alive after it is erased from the queue below.
    std::shared_ptr<SceneLoad> load = loads[i];
    if (load->frames_left_ > 0) --load->frames_left_;
    // With two frames to go, the first pass gives 0.9 * (1 - 1/2) = 0.45 and the second 0.9; 1 is
    // set only at the end.
    load->progress_ = 0.9f * (1 - static_cast<float>(load->frames_left_) / kSceneLoadFrames);
    // A load held back by allowSceneActivation stays queued and is tried again on the next pass;
    // unloads ignore that flag.
    if (load->frames_left_ > 0 || (!load->unload_ && !load->allowSceneActivation)) continue;
    bool ok = true;
    if (load->unload_) {
      const Scene scene = SceneManager::GetSceneByName(load->name_);
      UnloadSceneNow(scene.handle());
    } else if (SceneAsset* content = FindSceneContent(load->name_)) {
      ok = LoadNow(*content, load->name_, load->mode_);
    } else {
      Log::Error("scene \"{}\" is no longer to be had", load->name_);
      ok = false;
    }
    load->done_ = true;
    load->progress_ = 1;
    // The index steps back because the next load slides into this place. At 0 it wraps around, and
    // the loop's increment brings it back to 0.
    loads.erase(loads.begin() + static_cast<long>(i--));
    // Called from a copy, after the load is marked done and off the queue, so the callback sees a
    // finished load and may replace its own handler.
    Callback<void(bool)> completed = load->completed;
    Guard("scene load", [&] { completed(ok); });
  }
}

std::shared_ptr<SceneLoad> world::Internals::MakeSceneLoad(std::string name, LoadSceneMode mode, bool unload,
                                                           int frames) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::move(name);
  load->mode_ = mode;
  load->unload_ = unload;
  load->frames_left_ = frames;
  state->loads.push_back(load);
  return load;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  SceneAsset* content = FindSceneContent(name);
  if (!content) {
    Log::Error("scene \"{}\" cannot be loaded: no loaded bundle or packaged resource holds it", name);
    return false;
  }
  return LoadNow(*content, name, mode);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  // Checked now so that a missing scene is reported at once; the content is looked up again when
  // the load finishes, as the sources may have changed by then.
  if (!FindSceneContent(name)) {
    Log::Error("scene \"{}\" cannot be loaded: no loaded bundle or packaged resource holds it", name);
    return nullptr;
  }
  return world::Internals::MakeSceneLoad(std::string(name), mode, false, kSceneLoadFrames);
}

std::shared_ptr<SceneLoad> SceneManager::UnloadSceneAsync(Scene scene) {
  if (!scene.IsValid() || scene.handle() == state->persistent) return nullptr;
  // One frame is left, so the next pass of AdvanceSceneLoads unloads it. The mode is a filler that
  // the unload branch does not read.
  return world::Internals::MakeSceneLoad(scene.name(), LoadSceneMode::Additive, true, 1);
}

std::shared_ptr<SceneLoad> SceneManager::UnloadSceneAsyncNamed(std::string_view name) {
  // An unknown name gives an invalid Scene, which comes back as null.
  return UnloadSceneAsync(GetSceneByName(name));
}

}  // namespace ormo::engine
