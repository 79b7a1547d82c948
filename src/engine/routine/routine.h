// Routines: frame-stepped work written as C++20 coroutines.
//
//   Routine Blink(Handle<Renderer> renderer) {
//     for (;;) {
//       renderer->enabled = !renderer->enabled;
//       co_await Seconds(0.5);
//     }
//   }
//   component.StartRoutine(Blink(renderer));
//
// A routine does not run by itself. Whoever holds it calls Step(), which runs it up to its next co_await and
// then tells, through wait(), what it waits for: the next frame, some seconds, the end of the frame, another
// routine or a request. The scheduler of the scene steps the routines that components start; the serial job
// queue steps its jobs itself. A failure inside a step ends the routine and comes out of Step().
//
// Take arguments by value, and never make a capturing lambda a coroutine: the frame outlives the caller.
// Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace ormo::engine {

class Routine;

// Something that finishes later, such as an asynchronous load. Polled once a frame by whoever waits.
class Request {
 public:
  virtual ~Request() = default;
  virtual bool done() const = 0;
  // From 0 to 1; 1 once done.
  virtual float progress() const { return done() ? 1.f : 0.f; }
};

// The id of a routine that a host runs; empty when zero.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// What a suspended routine waits for.
struct Wait {
  enum class Kind {
    kNothing,      // a new routine, not stepped yet
    kNextFrame,    // the next frame's routine pass
    kSeconds,      // game time at or past `until`
    kRealSeconds,  // real time since launch at or past `until`
    kEndOfFrame,   // this frame's end-of-frame pass
    kRoutine,      // a nested routine, stepped by the same driver until it ends
    kRunning,      // a routine that a host runs, until it ends
    kRequest,      // a request, until done
  };

  Kind kind = Kind::kNothing;
  double until = 0;
  Routine* routine = nullptr;
  RoutineId running;
  std::shared_ptr<Request> request;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs the routine to its next wait. Answers whether it has more to do; rethrows its failure, after which
  // it is done.
  bool Step();

  // Valid between steps.
  const Wait& wait() const { return handle_.promise().wait; }

  // Awaiting a routine runs it nested: its first step happens at once, and the awaiter resumes in the frame
  // in which it ends. `co_await Child()` keeps the temporary in the awaiter's frame until the await ends.
  struct Awaiter;
  struct OwningAwaiter;
  Awaiter operator co_await() &;
  OwningAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

struct Routine::Awaiter {
  Routine& routine;
  bool await_ready() const noexcept { return routine.done(); }
  void await_suspend(std::coroutine_handle<promise_type> awaiter) const noexcept {
    awaiter.promise().wait = {Wait::Kind::kRoutine, 0, &routine, {}, nullptr};
  }
  void await_resume() const noexcept {}
};

struct Routine::OwningAwaiter {
  Routine routine;
  bool await_ready() const noexcept { return routine.done(); }
  void await_suspend(std::coroutine_handle<promise_type> awaiter) noexcept {
    awaiter.promise().wait = {Wait::Kind::kRoutine, 0, &routine, {}, nullptr};
  }
  void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() & { return {*this}; }
inline Routine::OwningAwaiter Routine::operator co_await() && { return {std::move(*this)}; }

// An awaitable that records a wait for the driver.
struct WaitFor {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> awaiter) noexcept {
    awaiter.promise().wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
WaitFor NextFrame();
// Resumes once that much game time has passed (it stops while the game is paused or slowed).
WaitFor Seconds(double seconds);
// Resumes once that much real time has passed.
WaitFor RealSeconds(double seconds);
// Resumes at the end of this frame, after the cameras have drawn.
WaitFor EndOfFrame();
// Resumes once the request is done.
WaitFor Until(std::shared_ptr<Request> request);
// Resumes once the routine that a host runs under that id has ended, or at once when none does.
WaitFor Running(RoutineId id);
// Waits for what another routine waits for: lets a driver that steps a routine itself pass its wait on.
inline WaitFor Forward(const Wait& wait) { return {wait}; }

}  // namespace ormo::engine
