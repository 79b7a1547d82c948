// The world's state, shared by the files that implement scenes, objects, components and the frame.
// Not for use outside src/engine/scene/.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/global.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace ormo::engine {

class SceneAsset;

namespace world {

struct SceneData {
  std::string name;
  std::string path;
  uint32_t generation = 0;
  std::vector<Transform*> roots;
  bool loaded = false;
  bool persistent = false;
};

// A routine a component runs: the root and the nested routines it waits for, innermost last.
struct Task {
  RoutineId id;
  Component* host = nullptr;
  ObjectId host_id;
  Routine root;
  std::vector<Routine*> stack;
  bool stopped = false;
  bool running = false;
};

struct DelayedCall {
  Component* host = nullptr;
  ObjectId host_id;
  Callback<void()> call;
  double at = 0;
  float repeat = 0;
};

enum List { kUpdateList, kLateUpdateList, kFixedStepList, kApplicationList, kListCount };

struct State {
  ~State();

  std::vector<SceneData> scenes;
  int active = -1;
  int persistent = -1;

  std::array<std::vector<Component*>, kListCount> lists;
  std::array<bool, kListCount> list_dirty{};
  std::vector<Component*> starting;
  bool starting_dirty = false;

  std::vector<std::unique_ptr<Task>> tasks;
  bool tasks_dirty = false;
  uint64_t next_routine = 1;
  std::vector<DelayedCall> delayed;
  std::vector<std::pair<double, ObjectId>> timed_destroys;
  std::vector<ObjectId> frame_destroys;

  std::array<std::vector<Callback<void()>>, static_cast<size_t>(Phase::kCount)> phases;
  std::vector<SceneManager::Source> sources;
  std::vector<std::shared_ptr<SceneLoad>> loads;
  double fixed_accumulator = 0;
};

extern Global<State> state;

// The scene code's access to the private parts of objects, components and scenes. Engine only.
class Internals {
 public:
  // The scene objects are kept in; made when first needed.
  static int ActiveSceneIndex();
  static int PersistentSceneIndex();
  // A new, empty, loaded scene.
  static int AddSceneForLoad(std::string name, std::string path = "");
  static Scene MakeScene(int index);
  static SceneData* SceneAt(int index);

  // Brings the component into, or out of, the frame: OnEnable or OnDisable and the per-frame lists.
  static void EnableComponent(Component& component);
  static void DisableComponent(Component& component);
  // Recomputes whether the object is active in the hierarchy and runs the hooks that follow, for its subtree.
  static void RefreshActive(SceneObject& object);
  static void StopRoutinesOf(const Component& component);
  static void DestroyNow(Object& object);
  static void DestroyComponentNow(Component& component);
  static void DestroyObjectNow(SceneObject& object);
  // Replaces the object's Transform with a new one of `type` (a subclass of Transform), in place.
  static Transform* ReplaceTransform(SceneObject& object, const ClassInfo& type);
  // Moves a root and its subtree to another scene's roots.
  static void MoveToScene(SceneObject& root, int scene);

  static void AddTo(List list, Component& component);
  static void RemoveFrom(List list, Component& component);
  static void Compact(List list);
  static void RunStarts();
  template <class Hook>
  static void RunList(List list, const char* name, Hook hook);
  static void AdvanceSceneLoads();
  static std::shared_ptr<SceneLoad> MakeSceneLoad(std::string name, LoadSceneMode mode, bool unload,
                                                  int frames);

  // Objects of template trees, kept out of every scene.
  static SceneObject* MakeTemplateObject(std::string name);
  static void Admit(SceneObject& root, Transform* parent, int scene);
  static void DestroyKeptOut(SceneObject& root);

  // Loads a scene's content into a new scene. Answers the scene's index.
  static int LoadSceneContent(SceneAsset& content, std::string_view name, LoadSceneMode mode);
};

// Calls a hook inside the error guard, naming the object, the class and the hook in the log.
void LogHookError(const Component& component, const char* hook) noexcept;
template <class Work>
void RunHook(const Component& component, const char* hook, Work&& work) {
  try {
    work();
  } catch (...) {
    LogHookError(component, hook);
  }
}

}  // namespace world
}  // namespace ormo::engine
