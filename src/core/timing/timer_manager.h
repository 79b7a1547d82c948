// Frame timers: callbacks after a delay and then at an interval of game time, tested once per frame pass.
//
// Timers have positive integer ids. AddTimer, Pause, Resume and Stop may be called from any thread (the
// workers use a one-shot timer to get work done on the main thread); everything else, and every callback,
// runs on the main thread. Callbacks run without the lock held and may call anything here, Restart and
// Destroy included: those end the pass at once, and the timers they drop neither fire nor get onRemove.
//
// Ids are never reused while a timer holds them, and the ids of timers dropped by Restart stay reserved
// for good, so an old id can never stop a new timer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/containers/linked_list.h"
#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"

namespace ormo::core {

class BaseTimer {
 public:
  using Action = engine::Callback<void()>;

  int id = 0;  // 0 while the record is free
  Action onTimer;
  Action onRemove;
  float interval = 0;   // seconds between firings
  float deltaTime = 0;  // game time accumulated while active and not paused
  float nextTime = 0;   // accumulated time of the next firing
  float delay = 0;      // seconds to the first firing
  int loop = 0;         // firings in all; 0 for no limit
  int count = 0;        // firings so far, counted when loop is not 0
  std::atomic<bool> pause = false;
  std::atomic<bool> stop = false;

  // Clears every field; the caller releases the id.
  void Reset();

 private:
  friend class TimerManager;
  LinkedListNode<BaseTimer*>* node_ = nullptr;  // in the active list
};

class TimerManager : public BaseManager<TimerManager> {
 public:
  using TickFunction = engine::Callback<void(float)>;

  // Returns the new timer's id. It joins the active timers at the next frame pass. Any thread.
  static int AddTimer(float delay, float interval, int loop, BaseTimer::Action onTimer,
                      BaseTimer::Action onRemove = {});
  // False when no active or pending timer has the id. Any thread.
  static bool Pause(int id);
  static bool Resume(int id);
  // The timer is removed, and its onRemove run, at the next frame pass.
  static bool Stop(int id);
  // Replaces the one per-frame tick function (the frame's time step, seconds), or clears it.
  static void AddTick(TickFunction tick);
  // Replaces the callback that the next Restart runs once.
  static void AddRestartCallback(BaseTimer::Action callback);

  void Init() override {}
  // The frame pass with the engine's time step.
  void NewUpdate() override;
  // The frame pass with a given time step, in seconds of game time.
  void Update(float frameDeltaTime);
  // Drops every timer and the tick function, then runs the restart callback once.
  void Restart() override;
  // Drops every timer, the free records and the tick function; the restart callback stays.
  void Destroy() override;

  float deltaTime = 0;  // this frame's time step
  int listCount = 0;    // active timers at the start of the walk

  int ActiveCount();
  int PendingCount();

  // Scripts call the operations on the class or on its instance alike.
  static void Describe(auto& type) {
    type.Named("TimerManager");
    type.StaticProperty("Instance", &TimerManager::Instance,
                        engine::Says("the one manager, made on first use"));
    type.Static("AddTimer", &TimerManager::AddTimer, engine::Defaults(BaseTimer::Action()),
                engine::Says("delay, interval, loop, onTimer, onRemove",
                             "calls onTimer after delay seconds, then every interval seconds, loop times (0: "
                             "until stopped), then onRemove; gives the timer's id; any thread"));
    type.Static("Pause", &TimerManager::Pause,
                engine::Says("id", "pauses the timer: its time stops; false when no timer has the id"));
    type.Static("Resume", &TimerManager::Resume,
                engine::Says("id", "lets a paused timer's time run again; false when no timer has the id"));
    type.Static("Stop", &TimerManager::Stop,
                engine::Says("id",
                             "removes the timer and runs its onRemove at the next frame pass; false when no "
                             "timer has the id"));
    type.Static("AddTick", &TimerManager::AddTick,
                engine::Says("tick",
                             "sets the one function called every frame with the frame's time step in "
                             "seconds, or clears it with nil"));
    type.Static("AddRestartCallback", &TimerManager::AddRestartCallback,
                engine::Says("callback", "sets the function that the next restart runs once, or clears it"));
    type.Method("AddTimer", &TimerManager::AddTimerOnInstance, engine::Defaults(BaseTimer::Action()),
                engine::Says("delay, interval, loop, onTimer, onRemove",
                             "calls onTimer after delay seconds, then every interval seconds, loop times (0: "
                             "until stopped), then onRemove; gives the timer's id; any thread"));
    type.Method("Pause", &TimerManager::PauseOnInstance,
                engine::Says("id", "pauses the timer: its time stops; false when no timer has the id"));
    type.Method("Resume", &TimerManager::ResumeOnInstance,
                engine::Says("id", "lets a paused timer's time run again; false when no timer has the id"));
    type.Method("Stop", &TimerManager::StopOnInstance,
                engine::Says("id",
                             "removes the timer and runs its onRemove at the next frame pass; false when no "
                             "timer has the id"));
    type.Method("AddTick", &TimerManager::AddTickOnInstance,
                engine::Says("tick",
                             "sets the one function called every frame with the frame's time step in "
                             "seconds, or clears it with nil"));
    type.Method("AddRestartCallback", &TimerManager::AddRestartCallbackOnInstance,
                engine::Says("callback", "sets the function that the next restart runs once, or clears it"));
    type.Method("Init", &TimerManager::Init, engine::Says("", "runs once when the manager is made"));
    type.Method(
        "NewUpdate", &TimerManager::NewUpdate,
        engine::Says("", "the frame pass: runs the tick function and fires due timers, newest first"));
    type.Method("Restart", &TimerManager::Restart,
                engine::Says("",
                             "drops every timer without their onRemove and the tick function, then runs the "
                             "restart callback once"));
    type.Method("Destroy", &TimerManager::Destroy,
                engine::Says("", "drops every timer and the tick function; the restart callback stays"));
  }

 private:
  int AddTimerOnInstance(float delay, float interval, int loop, BaseTimer::Action onTimer,
                         BaseTimer::Action onRemove) {
    return AddTimer(delay, interval, loop, std::move(onTimer), std::move(onRemove));
  }
  bool PauseOnInstance(int id) { return Pause(id); }
  bool ResumeOnInstance(int id) { return Resume(id); }
  bool StopOnInstance(int id) { return Stop(id); }
  void AddTickOnInstance(TickFunction tick) { AddTick(std::move(tick)); }
  void AddRestartCallbackOnInstance(BaseTimer::Action callback) { AddRestartCallback(std::move(callback)); }

  BaseTimer* FindLocked(int id);
  int NewIdLocked();
  // Moves every live timer aside for recycling at the next pass, keeping their ids reserved.
  void DropAllLocked();
  void RecycleDropped();
  void Remove(BaseTimer* timer);

  std::mutex listLock_;
  GameFrameworkLinkedList<BaseTimer*> timerList_;
  std::vector<BaseTimer*> tmpAddList_;
  std::vector<BaseTimer*> freeTimerList_;
  std::vector<BaseTimer*> tmpList_;
  std::vector<BaseTimer*> dropped_;  // dropped by Restart or Destroy; may still be running a callback
  std::vector<std::unique_ptr<BaseTimer>> records_;
  std::unordered_map<int, BaseTimer*> byId_;
  std::unordered_set<int> idsInUse_;
  std::uint32_t gid_ = 0;

  TickFunction tickfunc_;
  BaseTimer::Action onRestartCallback_;
  // Raised by Restart and Destroy, so that a pass notices that a callback emptied its lists.
  std::uint64_t generation_ = 0;
};

}  // namespace ormo::core
