// Class-wide state that can be put back as it was at launch, so that one process can run many clients in
// turn.
//
// A Global's value is made on first use, from any thread; guarding the value itself is its owner's business.
// It is never destroyed by the end of the process, only by ResetGlobals.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

namespace ormo {

// Destroys the value of every Global, newest first. No other thread may be using any.
void ResetGlobals();

class GlobalBase {
 public:
  GlobalBase(const GlobalBase&) = delete;
  GlobalBase& operator=(const GlobalBase&) = delete;

 protected:
  using Make = void* (*)(const void* initial);
  using Drop = void (*)(void* value);

  constexpr GlobalBase(Make make, Drop drop, const void* initial)
      : make_(make), drop_(drop), initial_(initial) {}

  void* Get() {
    void* value = value_.load(std::memory_order_acquire);
    return value ? value : Create();
  }

 private:
  friend void ResetGlobals();
  void* Create();

  std::atomic<void*> value_ = nullptr;
  Make make_;
  Drop drop_;
  const void* initial_;
  GlobalBase* older_ = nullptr;
};

template <class T>
class Global : public GlobalBase {
 public:
  constexpr Global() : GlobalBase(&MakeDefault, &DropValue, nullptr) {}
  explicit Global(T initial) : GlobalBase(&MakeCopy, &DropValue, new T(std::move(initial))) {}

  T& operator*() { return *static_cast<T*>(Get()); }
  T* operator->() { return static_cast<T*>(Get()); }

 private:
  static void* MakeDefault(const void*) { return new T(); }
  static void* MakeCopy(const void* initial) { return new T(*static_cast<const T*>(initial)); }
  static void DropValue(void* value) { delete static_cast<T*>(value); }
};

}  // namespace ormo
