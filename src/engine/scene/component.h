// Component: behaviour and data attached to a scene object.
//
// The scene object owns its components; everyone else holds Handle<T>. The hooks are called by the engine
// only, in the frame's order (see world.h): Awake once, when the component is made on an active object or
// when its object first becomes active; OnEnable and OnDisable whenever it starts and stops taking part
// (at once, also from the component's own hooks, and OnDisable before destruction); Start once, before its
// first Update; OnDestroy last. Only classes that override a per-frame hook are visited each frame.
//
// Main thread only.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/object/object.h"
#include "engine/routine/routine.h"

namespace ormo::engine {

namespace world {
class Internals;
}  // namespace world

class SceneObject;
class Transform;

// Bits of ClassInfo::hooks().
enum HookBits : uint32_t {
  kHookUpdate = 1 << 0,
  kHookLateUpdate = 1 << 1,
  kHookFixedStep = 1 << 2,
  kHookApplicationEvents = 1 << 3,
};

class Component : public Object {
 public:
  // The object this component is on. A component always has one until it is freed.
  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const { return *placed_; }

  const std::string& name() const override;
  void set_name(std::string name) override;

  // Whether the component itself is switched on; it takes part when its object is active too.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs `routine` on this component: its first step happens inside this call, and it ends when it returns,
  // fails, is stopped, or this component is destroyed or its object made inactive. Starting a routine on an
  // inactive object does nothing and answers an empty id.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls `call` after `seconds` of game time, and then every `repeat` seconds when that is positive, for as
  // long as this component lives.
  void Invoke(Callback<void()> call, float seconds, float repeat = 0);

  // An idle component is left out of the frame's FixedStep, Update and LateUpdate passes, however it is
  // enabled: one whose work comes and goes (an effect that is not playing) says so, and costs a frame
  // nothing meanwhile. Waking it in a pass has it take part from the next pass.
  void SetIdle(bool idle);
  bool idle() const { return idle_; }

  // Hooks, called by the engine only. Public so that the engine can tell which ones a class overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedStep() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}
  // The other object's component that entered or left one of this object's triggers.
  virtual void OnTriggerEnter(Component& other) { (void)other; }
  virtual void OnTriggerExit(Component& other) { (void)other; }

  // The kind of Transform this component needs on its object, or null for any. Adding the component turns
  // the object's Transform into one of that kind first (see SceneObject::AddComponentOf).
  virtual const ClassInfo* RequiredTransform() const { return nullptr; }

  static void Describe(auto& type) {
    type.Named("Component");
    type.Base(of<Object>);
    type.Property("enabled", &Component::enabled, &Component::SetEnabled,
                  Says("whether the component is switched on; it takes part in the frame only when its "
                       "object is active too"));
    type.Property("isActiveAndEnabled", &Component::isActiveAndEnabled,
                  Says("true when the component is enabled and its object active in the hierarchy"));
    type.Property("sceneObject", &Component::sceneObject, Says("the scene object this component is on"));
    type.Property("transform", &Component::transform, Says("the Transform of this component's object"));
    type.Method("StopAllRoutines", &Component::StopAllRoutines,
                Says("", "stops every routine running on this component"));
  }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class World;
  friend class world::Internals;

  SceneObject* owner_ = nullptr;
  // The owner's Transform, kept beside the owner so that a component that moves itself each frame reads
  // no line of its object to find it.
  Transform* placed_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool taking_part_ = false;  // OnEnable ran and OnDisable has not
  bool idle_ = false;
  int list_slots_[4] = {-1, -1, -1, -1};  // positions in the world's per-hook lists
  int start_slot_ = -1;
};

template <class T>
requires std::is_base_of_v<Component, T>
struct ClassTraits<T> {
  static constexpr uint32_t hooks =
      (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : kHookUpdate) |
      (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : kHookLateUpdate) |
      (std::is_same_v<decltype(&T::FixedStep), void (Component::*)()> ? 0 : kHookFixedStep) |
      (std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)> &&
               std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)> &&
               std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>
           ? 0
           : kHookApplicationEvents);
};

}  // namespace ormo::engine
