/*
 * Runs the life of scene objects: it wakes, enables, steps and destroys their components, and
 * drives routines, delayed calls and the order of a frame. The shared state holds the scenes, the
 * per-list component entries, the queue of components waiting for Start, the tasks and the pending
 * destructions. RefreshActive turns a change in the tree into enabling or disabling, which joins
 * or leaves the lists that RunFrame walks. Hooks may change these containers while they are being
 * walked, so entries are nulled or flagged first and compacted after the pass, and pending
 * destructions are kept as ids.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/describe/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_state.h"
#include "engine/time/frame_split.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace world {

Global<State> state;

State::~State() {
  // The process is resetting: free everything without hooks, children before their parents' objects.
  std::function<void(Transform*)> free = [&](Transform* node) {
    for (Transform* child : node->children()) free(child);
    // Fetched before the loop because the transform is itself one of the components deleted there.
    SceneObject& object = node->sceneObject();
    for (Component* component : object.components()) delete component;
    delete &object;
  };
  for (SceneData& scene : scenes)
    for (Transform* root : scene.roots) free(root);
}

void LogHookError(const Component& component, const char* hook) noexcept {
  LogCurrentError(fmt::format("{} ({}.{})", component.sceneObject().name(), component.type().name(), hook));
}

// Null for a negative index, one past the end or an unloaded slot, so callers may keep an index
// and check it here on use.
SceneData* Internals::SceneAt(int index) {
  State& s = *state;
  if (index < 0 || index >= static_cast<int>(s.scenes.size()) || !s.scenes[index].loaded) return nullptr;
  return &s.scenes[index];
}

namespace {

int AddScene(std::string name, std::string path) {
  State& s = *state;
  // Reuse an unloaded slot so that a long session does not grow the table; the generation tells them apart.
  for (size_t i = 0; i < s.scenes.size(); ++i)
    if (!s.scenes[i].loaded) {
      SceneData& scene = s.scenes[i];
      scene.name = std::move(name);
      scene.path = std::move(path);
      // A new slot starts at generation 1 and its first reuse makes it 2, so a Scene made by
      // MakeScene for the earlier occupant carries a different number.
      ++scene.generation;
      scene.roots.clear();
      scene.loaded = true;
      scene.persistent = false;
      return static_cast<int>(i);
    }
  s.scenes.push_back({std::move(name), std::move(path), 1, {}, true, false});
  return static_cast<int>(s.scenes.size() - 1);
}

}  // namespace

int Internals::AddSceneForLoad(std::string name, std::string path) {
  return AddScene(std::move(name), std::move(path));
}

// Falls back to the first loaded scene that is not the persistent one, and creates "Untitled" when
// there is none, so the answer is always a loaded scene.
int Internals::ActiveSceneIndex() {
  State& s = *state;
  if (!SceneAt(s.active)) {
    s.active = -1;
    for (size_t i = 0; i < s.scenes.size() && s.active < 0; ++i)
      if (s.scenes[i].loaded && !s.scenes[i].persistent) s.active = static_cast<int>(i);
    if (s.active < 0) s.active = AddScene("Untitled", "");
  }
  return s.active;
}

int Internals::PersistentSceneIndex() {
  State& s = *state;
  if (!SceneAt(s.persistent)) {
    s.persistent = AddScene("Persistent", "");
    // Set after AddScene, which clears the flag for new and reused slots alike. ActiveSceneIndex
    // reads it to pass this scene over.
    s.scenes[s.persistent].persistent = true;
  }
  return s.persistent;
}

Scene Internals::MakeScene(int index) {
  SceneData* scene = SceneAt(index);
  return scene ? Scene(index, scene->generation) : Scene();
}

// The per-frame lists. A removed entry becomes null and the list is compacted after its pass.

void Internals::AddTo(List list, Component& component) {
  State& s = *state;
  component.list_slots_[list] = static_cast<int>(s.lists[list].size());
  s.lists[list].push_back(&component);
}

// Nulls the entry instead of erasing it, so a pass in progress keeps its indexes. A slot of -1
// means "not in the list", which makes a repeated call harmless.
void Internals::RemoveFrom(List list, Component& component) {
  State& s = *state;
  int& slot = component.list_slots_[list];
  if (slot < 0) return;
  s.lists[list][slot] = nullptr;
  slot = -1;
  s.list_dirty[list] = true;
}

// Keeps the order and rewrites the slots: [A, null, B] becomes [A, B] and B's slot goes from 2 to
// 1. It must not run inside a pass over the same list, whose indexes would shift.
void Internals::Compact(List list) {
  State& s = *state;
  if (!s.list_dirty[list]) return;
  auto& entries = s.lists[list];
  size_t kept = 0;
  for (Component* component : entries)
    if (component) {
      component->list_slots_[list] = static_cast<int>(kept);
      entries[kept++] = component;
    }
  entries.resize(kept);
  s.list_dirty[list] = false;
}

namespace {

constexpr std::pair<List, uint32_t> kListHooks[] = {{kUpdateList, kHookUpdate},
                                                    {kLateUpdateList, kHookLateUpdate},
                                                    {kFixedStepList, kHookFixedStep},
                                                    {kApplicationList, kHookApplicationEvents}};

// The lists that an idle component leaves: every pass of the frame, not the application's events.
bool LeftWhileIdle(List list) { return list != kApplicationList; }
bool Skips(const Component& component, List list) { return component.idle() && LeftWhileIdle(list); }

}  // namespace

void Internals::EnableComponent(Component& component) {
  if (component.taking_part_ || component.destroyed()) return;
  component.taking_part_ = true;
  const uint32_t hooks = component.type().hooks();
  for (auto [list, bit] : kListHooks)
    if ((hooks & bit) && !Skips(component, list)) AddTo(list, component);
  // Queued once at most: a component that has started, or that already holds a place in the queue,
  // is not added again.
  if (!component.started_ && component.start_slot_ < 0) {
    component.start_slot_ = static_cast<int>(state->starting.size());
    state->starting.push_back(&component);
  }
  // Comes last, so that a component which disables itself in OnEnable is found in the lists and
  // the start queue and taken out of them.
  RunHook(component, "OnEnable", [&] { component.OnEnable(); });
}

// Leaves the component's routines alone; callers that want them ended call StopRoutinesOf as well.
// A component disabled before its Start loses its place in the queue and gets a new one when next
// enabled.
void Internals::DisableComponent(Component& component) {
  if (!component.taking_part_) return;
  component.taking_part_ = false;
  for (auto [list, bit] : kListHooks) RemoveFrom(list, component);
  if (component.start_slot_ >= 0) {
    state->starting[component.start_slot_] = nullptr;
    component.start_slot_ = -1;
    state->starting_dirty = true;
  }
  RunHook(component, "OnDisable", [&] { component.OnDisable(); });
}

// Compares the wanted state with the cached one and stops when they agree, which also spares the
// subtree. It reads the parent's cached state, so a parent has to be brought up to date before its
// children, as the recursion does.
void Internals::RefreshActive(SceneObject& object) {
  if (object.is_template_ || object.destroyed()) return;
  const Transform* parent = object.transform_->parent();
  const bool active = object.active_flag_ && !object.being_destroyed_ &&
                      (!parent || parent->sceneObject().active_in_hierarchy_);
  if (active == object.active_in_hierarchy_) return;
  object.active_in_hierarchy_ = active;

  const Handle<SceneObject> alive(&object);
  // Walks a copy because a hook may add or remove components. The handle notices when the object
  // itself is destroyed on the way.
  for (Component* component : std::vector<Component*>(object.components_)) {
    // A hook may have changed the state again: each step checks what holds now.
    if (!alive || object.active_in_hierarchy_ != active) return;
    if (component->destroyed()) continue;
    if (active) {
      // Awake runs once, the first time the object is active, even for a component that is not
      // enabled; OnEnable follows only for an enabled one.
      if (!component->awoken_) {
        component->awoken_ = true;
        RunHook(*component, "Awake", [&] { component->Awake(); });
      }
      // Awake may have disabled or destroyed the component or switched the object off, so all
      // three are checked again.
      if (component->enabled_ && !component->destroyed() && object.active_in_hierarchy_)
        EnableComponent(*component);
    } else {
      DisableComponent(*component);
      StopRoutinesOf(*component);
    }
  }
  for (Transform* child : std::vector<Transform*>(object.transform_->children())) {
    if (!alive || object.active_in_hierarchy_ != active) return;
    // A hook may have moved the child elsewhere in the meantime; its new parent then decides its
    // state.
    if (!child->destroyed() && child->parent() == object.transform_) RefreshActive(child->sceneObject());
  }
}

// Routines.

namespace {

Task* FindTask(RoutineId id) {
  for (const auto& task : state->tasks)
    if (task && task->id == id) return task.get();
  return nullptr;
}

// The id is looked up before host is followed: the pointer alone could be dangling, or match a
// newer object at the same address.
bool HostAlive(const Task& task) {
  return Object::Find(task.host_id) == task.host && task.host->sceneObject().activeInHierarchy();
}

// Frame and time waits come due only in the ordinary pass, end-of-frame waits only in the late
// one. Waits on other work may finish in either. A kNextFrame wait with until at 10 is ready from
// frame 11.
bool Ready(const Wait& wait, bool end_of_frame) {
  switch (wait.kind) {
    case Wait::Kind::kNothing:
      return true;
    case Wait::Kind::kNextFrame:
      return !end_of_frame && Time::frameCount() > wait.until;
    case Wait::Kind::kSeconds:
      return !end_of_frame && Time::time() >= wait.until;
    case Wait::Kind::kRealSeconds:
      return !end_of_frame && Time::realTimeSinceLaunch() >= wait.until;
    case Wait::Kind::kEndOfFrame:
      return end_of_frame;
    case Wait::Kind::kRoutine:
      return wait.routine->done();
    case Wait::Kind::kRunning: {
      const Task* other = FindTask(wait.running);
      // A task that can no longer be found has ended and been compacted away, so it counts as
      // finished.
      return !other || other->stopped;
    }
    case Wait::Kind::kRequest:
      return !wait.request || wait.request->done();
  }
  return true;
}

// Steps the task as far as it can go now. Answers false once it has ended.
bool Drive(Task& task, bool end_of_frame) {
  // While this is set, CompactTasks keeps the task even if it is stopped, and RunRoutines will not
  // step it a second time from inside its own step.
  task.running = true;
  bool stepped_at_end = false;
  while (!task.stopped && !task.stack.empty()) {
    // Checked before each step, since the previous one may have destroyed the host or switched its
    // object off.
    if (!HostAlive(task)) {
      task.stopped = true;
      break;
    }
    Routine* top = task.stack.back();
    const Wait& wait = top->wait();
    // A routine that is already on the stack is not pushed again. Such a circular wait is never
    // ready, so the task stays parked until something stops it.
    if (wait.kind == Wait::Kind::kRoutine && !wait.routine->done() &&
        std::find(task.stack.begin(), task.stack.end(), wait.routine) == task.stack.end()) {
      task.stack.push_back(wait.routine);  // a nested routine: its first step happens now
      continue;
    }
    if (!Ready(wait, end_of_frame)) break;
    if (wait.kind == Wait::Kind::kEndOfFrame) {
      if (stepped_at_end) break;  // waits for the end of the next frame
      stepped_at_end = true;
    }
    bool more = false;
    try {
      // Step answers whether the routine has more to do. One that throws is logged and treated as
      // ended, so a routine waiting on it carries on.
      more = top->Step();
    } catch (...) {
      LogCurrentError(fmt::format("{} ({}): a routine failed", task.host->sceneObject().name(),
                                  task.host->type().name()));
      more = false;
    }
    if (!more) {
      task.stack.pop_back();  // a nested routine's end resumes its waiter at once
      if (task.stack.empty()) task.stopped = true;
    }
  }
  task.running = false;
  return !task.stopped;
}

void CompactTasks() {
  State& s = *state;
  if (!s.tasks_dirty) return;
  // A stopped task that is still inside Drive is kept, because its routine is on the call stack.
  // Drive then answers false, and its caller marks the list dirty again.
  std::erase_if(s.tasks,
                [](const std::unique_ptr<Task>& task) { return !task || (task->stopped && !task->running); });
  s.tasks_dirty = false;
}

void RunRoutines(bool end_of_frame) {
  State& s = *state;
  // Routines started during the pass land beyond this count. StartRoutine has already taken their
  // first step, so they wait for the next pass.
  const size_t count = s.tasks.size();
  for (size_t i = 0; i < count && i < s.tasks.size(); ++i) {
    Task* task = s.tasks[i].get();
    if (!task || task->stopped || task->running) continue;
    if (!Drive(*task, end_of_frame)) s.tasks_dirty = true;
  }
  CompactTasks();
}

// Runs on game time and makes one call per entry and frame at most. With at 1.0, repeat 0.5 and
// the time 2.2, the call runs once and at becomes 1.5, so missed repeats are caught up one frame
// at a time. Whether the host is active is not asked, only whether it still exists.
void RunDelayedCalls() {
  State& s = *state;
  const double now = Time::time();
  const size_t count = s.delayed.size();
  for (size_t i = 0; i < count && i < s.delayed.size(); ++i) {
    DelayedCall& entry = s.delayed[i];
    if (!entry.host) continue;
    if (Object::Find(entry.host_id) != entry.host) {
      entry.host = nullptr;
      continue;
    }
    if (now < entry.at) continue;
    // Host and call are copied out, and the entry updated, before the call runs: it may invoke
    // more calls, and growing the list can leave the reference dangling.
    Component* host = entry.host;
    Callback<void()> call = entry.call;
    if (entry.repeat > 0)
      entry.at += entry.repeat;
    else
      entry.host = nullptr;
    RunHook(*host, "Invoke", [&] { call(); });
  }
  std::erase_if(s.delayed, [](const DelayedCall& entry) { return entry.host == nullptr; });
}

}  // namespace

void Internals::StopRoutinesOf(const Component& component) {
  State& s = *state;
  for (const auto& task : s.tasks)
    if (task && task->host == &component && !task->stopped) {
      task->stopped = true;
      s.tasks_dirty = true;
    }
  // Between passes the stopped ones go at once, so that their frames (and what they hold) are freed now.
  bool any_running = false;
  // A routine may end its own component's routines. Its task is then running and has to outlive
  // the step, so nothing is freed until a later compaction.
  for (const auto& task : s.tasks) any_running |= task && task->running;
  if (!any_running) CompactTasks();
}

// Destruction.

namespace {

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->sceneObject(), out);
}

}  // namespace

void Internals::DestroyComponentNow(Component& component) {
  if (component.destroyed()) return;
  // OnDisable and OnDestroy are free to destroy this component themselves, so the handle is tested
  // after each before going on.
  Handle<Component> alive(&component);
  DisableComponent(component);
  if (!alive) return;
  StopRoutinesOf(component);
  if (component.awoken_) RunHook(component, "OnDestroy", [&] { component.OnDestroy(); });
  if (!alive) return;
  SceneObject& owner = component.sceneObject();
  std::erase(owner.components_, &component);
  for (int list = 0; list < kListCount; ++list) RemoveFrom(static_cast<List>(list), component);
  component.MarkDestroyed();
}

// Works in passes over the subtree: mark, disable, call OnDestroy, detach, mark destroyed.
// OnDestroy thus runs after the components of the whole subtree have been disabled. Handles stand
// in for pointers because the hooks in between may destroy parts of it.
void Internals::DestroyObjectNow(SceneObject& object) {
  if (object.destroyed() || object.being_destroyed_) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<Handle<SceneObject>> objects(subtree.begin(), subtree.end());
  // Marked before the first hook runs, so that a hook destroying any of these objects again
  // returns at once and RefreshActive counts them as inactive.
  for (SceneObject* node : subtree) node->being_destroyed_ = true;
  for (const auto& node : objects)
    if (node)
      for (Component* component : std::vector<Component*>(node->components_))
        if (!component->destroyed()) {
          DisableComponent(*component);
          StopRoutinesOf(*component);
        }
  for (const auto& node : objects)
    if (node)
      for (Component* component : std::vector<Component*>(node->components_))
        if (!component->destroyed() && component->awoken_)
          RunHook(*component, "OnDestroy", [&] { component->OnDestroy(); });
  // Detaching the top is enough; the descendants stay linked below it and go with it.
  if (!object.destroyed()) object.transform_->Detach();
  for (const auto& node : objects) {
    SceneObject* alive = node.get();
    if (!alive) continue;
    for (Component* component : alive->components_) {
      for (int list = 0; list < kListCount; ++list) RemoveFrom(static_cast<List>(list), *component);
      component->MarkDestroyed();
    }
    alive->active_in_hierarchy_ = false;
    alive->MarkDestroyed();
  }
}

// Does not turn a Transform away; Destroy and DestroyImmediate do that before anything gets here.
void Internals::DestroyNow(Object& object) {
  if (auto* scene_object = dynamic_cast<SceneObject*>(&object))
    DestroyObjectNow(*scene_object);
  else if (auto* component = dynamic_cast<Component*>(&object))
    DestroyComponentNow(*component);
  else
    Log::Error("{} cannot be destroyed this way; unload it instead", object.name());
}

SceneObject* Internals::MakeTemplateObject(std::string name) {
  auto* object = new SceneObject;
  ObjectFactory::SetType(*object, ClassOf<SceneObject>());
  object->set_name(std::move(name));
  object->is_template_ = true;
  object->transform_ = static_cast<Transform*>(ClassOf<Transform>().Create());
  object->transform_->owner_ = object;
  object->transform_->placed_ = object->transform_;
  // The transform has to be the first component, since ReplaceTransform swaps the front entry.
  object->components_.push_back(object->transform_);
  return object;
}

// A parent decides the scene; without one a scene of 0 or more is taken, and a negative one means
// the active scene. Template flags and scene indexes are set throughout the tree before Attach,
// which picks the roots by scene, and before RefreshActive, which ignores templates.
void Internals::Admit(SceneObject& root, Transform* parent, int scene) {
  if (parent && parent->sceneObject().is_template_) throw Error("a copy cannot be placed inside a template");
  const int target = parent ? parent->sceneObject().scene_ : scene >= 0 ? scene : ActiveSceneIndex();
  std::function<void(SceneObject&)> admit = [&](SceneObject& node) {
    node.is_template_ = false;
    node.scene_ = target;
    for (Transform* child : node.transform_->children()) admit(child->sceneObject());
  };
  admit(root);
  root.transform_->Attach(parent, 1 << 30);
  root.transform_->OnFieldsLoaded();  // a rectangle places itself in its new parent
  RefreshActive(root);
}

// Runs no hooks, and neither detaches the tree nor takes components out of the frame's lists, so
// it suits only trees that were never admitted.
void Internals::DestroyKeptOut(SceneObject& root) {
  for (Transform* child : std::vector<Transform*>(root.transform_->children()))
    DestroyKeptOut(child->sceneObject());
  for (Component* component : root.components_) component->MarkDestroyed();
  root.MarkDestroyed();
}

Transform* Internals::ReplaceTransform(SceneObject& object, const ClassInfo& type) {
  Transform* old = object.transform_;
  auto* made = static_cast<Transform*>(type.Create());
  made->owner_ = &object;
  made->local_position_ = old->local_position_;
  made->local_rotation_ = old->local_rotation_;
  made->local_scale_ = old->local_scale_;
  made->parent_ = old->parent_;
  made->children_ = std::move(old->children_);
  old->children_.clear();
  for (Transform* child : made->children_) child->parent_ = made;
  std::vector<Transform*>* siblings = old->parent_          ? &old->parent_->children_
                                      : object.is_template_ ? nullptr
                                                            : &SceneAt(object.scene_)->roots;
  // Replaced in place, so the object keeps its index among its siblings.
  if (siblings) std::replace(siblings->begin(), siblings->end(), old, made);
  object.components_.front() = made;
  object.transform_ = made;
  for (Component* component : object.components_) component->placed_ = made;

  // The new one takes the old one's place in the frame: woken, taking part, waiting to start.
  made->awoken_ = old->awoken_;
  made->started_ = old->started_;
  // Hands the place in the start queue over, so Start still runs once and on the new transform.
  if (old->start_slot_ >= 0) {
    state->starting[old->start_slot_] = made;
    made->start_slot_ = std::exchange(old->start_slot_, -1);
  }
  for (int list = 0; list < kListCount; ++list) RemoveFrom(static_cast<List>(list), *old);
  StopRoutinesOf(*old);
  if (old->taking_part_) {
    made->taking_part_ = true;
    // Taken from the new type, which may implement other hooks than the old one. Its entries go to
    // the end of the lists.
    const uint32_t hooks = made->type().hooks();
    for (auto [list, bit] : kListHooks)
      if (hooks & bit) AddTo(list, *made);
  }
  old->taking_part_ = false;
  old->parent_ = nullptr;
  old->MarkDestroyed();
  made->MarkChanged();
  return made;
}

// Expects a root, since it attaches the object without a parent. Detach has to come before the
// scene index changes, or it would search the wrong list of roots.
void Internals::MoveToScene(SceneObject& root, int scene) {
  if (root.scene_ == scene) return;
  root.transform_->Detach();
  std::function<void(Transform&)> move = [&](Transform& node) {
    node.sceneObject().scene_ = scene;
    for (Transform* child : node.children()) move(*child);
  };
  move(*root.transform_);
  root.transform_->Attach(nullptr, 1 << 30);
}

}  // namespace world

using world::state;

// Components' routines and delayed calls.

void Component::SetIdle(bool idle) {
  if (idle_ == idle) return;
  idle_ = idle;
  if (!taking_part_) return;
  const uint32_t hooks = type().hooks();
  for (auto [list, bit] : world::kListHooks) {
    if (!(hooks & bit) || !world::LeftWhileIdle(list)) continue;
    if (idle)
      world::Internals::RemoveFrom(list, *this);
    else if (list_slots_[list] < 0)
      world::Internals::AddTo(list, *this);
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine) return {};
  if (destroyed() || !owner_->activeInHierarchy()) {
    Log::Warning("{} ({}): a routine cannot start while the object is inactive", owner_->name(),
                 type().name());
    return {};
  }
  auto task = std::make_unique<world::Task>();
  task->id = {state->next_routine++};
  task->host = this;
  task->host_id = id();
  task->root = std::move(routine);
  task->stack.push_back(&task->root);
  world::Task& started = *task;
  // Listed before its first step, so that the routine can already be found and stopped from within
  // it. The reference survives growth of the list because the task itself is on the heap.
  state->tasks.push_back(std::move(task));
  const RoutineId routine_id = started.id;
  if (!world::Drive(started, false)) {
    state->tasks_dirty = true;
    return routine_id;
  }
  return routine_id;
}

void Component::StopRoutine(RoutineId routine) {
  for (const auto& task : state->tasks)
    if (task && task->id == routine && task->host == this) {
      // Only marks the task, so a routine may stop itself: Drive sees the flag after the step, and
      // a later compaction frees it.
      task->stopped = true;
      state->tasks_dirty = true;
    }
}

void Component::StopAllRoutines() { world::Internals::StopRoutinesOf(*this); }

// Counts in game time; a repeat of 0 or less means a single call.
void Component::Invoke(Callback<void()> call, float seconds, float repeat) {
  state->delayed.push_back({this, id(), std::move(call), Time::time() + seconds, repeat});
}

// Free functions on objects.

void Destroy(Object* object, float delay) {
  if (!object || object->destroyed()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("{}: a Transform cannot be destroyed; destroy its object", object->name());
    return;
  }
  if (delay > 0)
    state->timed_destroys.emplace_back(Time::time() + delay, object->id());
  else
    state->frame_destroys.push_back(object->id());
}

void DestroyImmediate(Object* object) {
  if (!object || object->destroyed()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("{}: a Transform cannot be destroyed; destroy its object", object->name());
    return;
  }
  world::Internals::DestroyNow(*object);
}

void SurviveSceneLoads(SceneObject* object) {
  if (!object || object->destroyed() || object->is_template()) return;
  world::Internals::MoveToScene(object->transform().root().sceneObject(),
                                world::Internals::PersistentSceneIndex());
}

// The frame.

namespace {

void RunPhase(Phase phase) {
  auto& handlers = state->phases[static_cast<size_t>(phase)];
  for (size_t i = 0; i < handlers.size(); ++i) {
    // Copied because a handler may add another and make the list reallocate. The size is read
    // afresh each turn, so the added one runs in this same phase.
    Callback<void()> handler = handlers[i];
    Guard("frame", [&] { handler(); });
  }
}

}  // namespace

template <class Hook>
void world::Internals::RunList(world::List list, const char* name, Hook hook) {
  auto& entries = state->lists[list];
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = entries[i];
    // Holds back the frame's hooks until RunStarts has called Start. Entries added during the pass
    // lie beyond count and wait for the next one.
    if (!component || !component->started_) continue;
    world::RunHook(*component, name, [&] { hook(*component); });
  }
  world::Internals::Compact(list);
}

void world::Internals::RunStarts() {
  auto& starting = state->starting;
  // Components enabled by a Start wait for the next frame.
  std::vector<Component*> now;
  now.swap(starting);
  // The slots pointed into the list just swapped out. Left in place, they would make
  // DisableComponent null an unrelated entry in the new queue.
  for (Component* component : now)
    if (component) component->start_slot_ = -1;
  for (Component* component : now) {
    // An earlier Start may have disabled or destroyed this component. One disabled and enabled
    // again is queued a second time as well; it starts here, and started_ makes the next frame
    // pass it over.
    if (!component || component->destroyed() || !component->taking_part_ || component->started_) continue;
    component->started_ = true;
    world::RunHook(*component, "Start", [&] { component->Start(); });
  }
  state->starting_dirty = false;
}

namespace {

// Spends the accumulated time in whole steps: with a step of 0.25, a frame of 0.625 runs two and
// carries 0.125 over.
void RunFixedSteps() {
  world::State& s = *state;
  s.fixed_accumulator += Time::deltaTime();
  const float step = Time::fixedDeltaTime();
  // A long frame runs as many steps as fit, within the cap on game time per frame.
  int steps = 0;
  const int max_steps = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime() / step)));
  while (s.fixed_accumulator >= step && steps < max_steps) {
    s.fixed_accumulator -= step;
    ++steps;
    Time::AdvanceFixedTime();
    Time::SetInFixedStep(true);
    world::Internals::RunList(world::kFixedStepList, "FixedStep", [](Component& c) { c.FixedStep(); });
    RunPhase(Phase::kFixed);
    Time::SetInFixedStep(false);
  }
  // At the cap the backlog is held to one step. With a step of 0.25 and a maximum of 1.0, an
  // accumulated 1.75 runs four steps and keeps 0.25 of the remaining 0.75.
  if (steps == max_steps) s.fixed_accumulator = std::min<double>(s.fixed_accumulator, step);
}

void RunDestruction() {
  world::State& s = *state;
  const double now = Time::time();
  std::vector<ObjectId> due;
  // Swapped out first, so that a Destroy called from an OnDestroy hook is queued for the next
  // frame.
  due.swap(s.frame_destroys);
  std::erase_if(s.timed_destroys, [&](const auto& entry) {
    if (entry.first > now) return false;
    due.push_back(entry.second);
    return true;
  });
  for (ObjectId id : due)
    if (Object* object = Object::Find(id)) world::Internals::DestroyNow(*object);
  FreeDestroyedObjects();
}

}  // namespace

// Start runs near the top, so a component enabled during a later pass gets it, and its first
// Update, next frame. Destruction comes last: what was passed to Destroy in this frame is still
// there for layout, rendering and the end-of-frame routines.
void World::RunFrame(double real_delta) {
  Time::BeginFrame(real_delta);
  RunPhase(Phase::kInput);
  world::Internals::RunStarts();
  RunFixedSteps();
  world::Internals::RunList(world::kUpdateList, "Update", [](Component& c) { c.Update(); });
  world::RunRoutines(false);
  world::RunDelayedCalls();
  world::Internals::AdvanceSceneLoads();
  RunPhase(Phase::kAnimation);
  world::Internals::RunList(world::kLateUpdateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  RunPhase(Phase::kLayout);
  {
    const FrameSplit::Mark drawing(FrameSplit::Part::kDrawing);
    RunPhase(Phase::kRender);
  }
  world::RunRoutines(true);
  RunPhase(Phase::kEndOfFrame);
  RunDestruction();
}

void World::AddPhaseHandler(Phase phase, Callback<void()> handler) {
  state->phases[static_cast<size_t>(phase)].push_back(std::move(handler));
}

namespace {

template <class Hook>
void SendApplicationEvent(const char* name, Hook hook) {
  auto& entries = state->lists[world::kApplicationList];
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* component = entries[i]) world::RunHook(*component, name, [&] { hook(*component); });
  world::Internals::Compact(world::kApplicationList);
}

}  // namespace

void World::SendApplicationPause(bool paused) {
  SendApplicationEvent("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  SendApplicationEvent("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  SendApplicationEvent("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void World::Clear() {
  world::State& s = *state;
  for (size_t i = 0; i < s.scenes.size(); ++i) {
    if (!s.scenes[i].loaded) continue;
    // Copied because each destruction takes its root out of the list. The scene stays loaded until
    // its roots are gone, since Detach finds that list only in a loaded scene.
    for (Transform* root : std::vector<Transform*>(s.scenes[i].roots))
      world::Internals::DestroyNow(root->sceneObject());
    s.scenes[i].loaded = false;
  }
  FreeDestroyedObjects();
}

// Leaves out removed entries that await compaction; idle components have left this list and are
// not counted either.
size_t World::updateCount() {
  size_t count = 0;
  for (Component* c : state->lists[world::kUpdateList]) count += c != nullptr;
  return count;
}

size_t World::routineCount() {
  size_t count = 0;
  for (const auto& task : state->tasks) count += task && !task->stopped;
  return count;
}

}  // namespace ormo::engine
