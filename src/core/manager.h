// The bases of the client's long-lived services, each with exactly one lazily created instance.
//
// BaseManager<T> serves the per-frame managers that the app driver drives, SingletonManager<T> the
// loading-side services, Singleton<T> plain singletons. An instance is published in its class-wide slot
// before its Init runs, so code reached from Init that asks for the same Instance gets the object being
// initialised. Slots live in ormo::Global values: they are never emptied in the life of a client (except
// by SingletonManager<T>::DestroyInstance) and ResetGlobals puts them all back to none.
//
// The getters take no lock and belong to the main thread. Other threads use only instances that already
// exist, and only the operations that say they are safe for other threads.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/global.h"

namespace ormo::core {

// The four operations of a per-frame manager, in the order of their slots.
class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Init() = 0;
  virtual void NewUpdate() = 0;
  virtual void Restart() = 0;
  virtual void Destroy() = 0;
};

// Base of the per-frame managers: `T::Instance()` constructs the one T and runs its Init once. An
// exception from Init reaches the caller; the instance stays published and is not initialised again.
template <class T>
class BaseManager : public IManager {
 public:
  // One instance for the life of the process: a copy would be a second manager that nothing drives, and a
  // script handed one would change that copy instead.
  BaseManager() = default;
  BaseManager(const BaseManager&) = delete;
  BaseManager& operator=(const BaseManager&) = delete;

  static T& Instance() {
    std::unique_ptr<T>& slot = *instance_;
    if (!slot) {
      slot = std::make_unique<T>();
      slot->Init();
    }
    return *slot;
  }

  // Whether the instance exists, without creating it.
  static bool HasInstance() { return *instance_ != nullptr; }

  // Seconds of game time, for subclasses that throttle their per-frame work; the base never reads them.
  float nextUpdateTime = 0;
  float updateInterval = 0;

 private:
  static inline Global<std::unique_ptr<T>> instance_;
};

// Base of the loading-side services. Unlike BaseManager, its instance can be destroyed and made again.
template <class T>
class SingletonManager {
 public:
  SingletonManager() = default;
  SingletonManager(const SingletonManager&) = delete;
  SingletonManager& operator=(const SingletonManager&) = delete;
  virtual ~SingletonManager() = default;

  static T& Instance() {
    CreateInstance();
    return *Slots().current;
  }
  static T& GetInstance() { return Instance(); }

  // Constructs the instance and runs its Init, unless one exists.
  static void CreateInstance() {
    std::unique_ptr<T>& current = Slots().current;
    if (current) return;
    current = std::make_unique<T>();
    current->Init();
  }

  static bool HasInstance() { return Slots().current != nullptr; }

  // Runs Destroy on the instance and empties the slot; the next Instance makes a fresh one. The old object
  // stays allocated until the globals are reset, so that whoever still holds it holds a valid (destroyed)
  // service rather than freed memory.
  static void DestroyInstance() {
    SlotState& slots = Slots();
    if (!slots.current) return;
    slots.current->Destroy();
    slots.retired.push_back(std::move(slots.current));
  }

  virtual void Init() {}
  virtual void NewUpdate() {}
  virtual void Restart() {}
  virtual void Destroy() {}

 private:
  struct SlotState {
    std::unique_ptr<T> current;
    std::vector<std::unique_ptr<T>> retired;
  };
  static SlotState& Slots() { return *s_instance_; }

  static inline Global<SlotState> s_instance_;
};

// A plain singleton. No Init is called. T may keep its constructor private and befriend Singleton<T>.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    std::unique_ptr<T>& slot = *instance_;
    if (!slot) slot.reset(new T());
    return *slot;
  }

 private:
  static inline Global<std::unique_ptr<T>> instance_;
};

}  // namespace ormo::core
