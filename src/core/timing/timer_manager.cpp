/*
 * Fires delayed and repeating callbacks from a frame pass. A timer goes from tmpAddList_ to
 * timerList_ at the next Update, to tmpList_ when stopped or finished, and back to freeTimerList_
 * for reuse, while records_ owns the memory throughout. Other threads only add pending timers and
 * set flags under listLock_; linking, walking and unlinking belong to the main thread. Restart and
 * Destroy raise generation_, which Update compares after each callback to learn that its lists are
 * gone.
 */
#include "core/timing/timer_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/logger.h"
#include "engine/time/time.h"

namespace ormo::core {
namespace {

// Runs a callback on the main thread; a failure is logged with its stack and the pass goes on.
template <class Function, class... Args>
void RunLogged(std::string_view what, const Function& function, Args... args) {
  if (const std::optional<std::string> failure = function.Try(args...))
    Logger::LogError(fmt::format("{}{}", what, *failure), true, false);
}

}  // namespace

void BaseTimer::Reset() {
  id = 0;
  onTimer = nullptr;
  onRemove = nullptr;
  interval = deltaTime = nextTime = delay = 0;
  loop = count = 0;
  pause = false;
  stop = false;
  node_ = nullptr;
}

int TimerManager::AddTimer(float delay, float interval, int loop, BaseTimer::Action onTimer,
                           BaseTimer::Action onRemove) {
  TimerManager& self = Instance();
  const std::lock_guard lock(self.listLock_);
  BaseTimer* timer;
  if (self.freeTimerList_.empty()) {
    self.records_.push_back(std::make_unique<BaseTimer>());
    timer = self.records_.back().get();
  } else {
    timer = self.freeTimerList_.back();
    self.freeTimerList_.pop_back();
    timer->Reset();
  }
  timer->id = self.NewIdLocked();
  timer->loop = loop;
  timer->interval = interval;
  timer->delay = delay;
  timer->nextTime = delay;
  timer->onTimer = std::move(onTimer);
  timer->onRemove = std::move(onRemove);
  // Only the pending list is touched here, so the pass can walk timerList_ without the lock.
  self.tmpAddList_.push_back(timer);
  self.byId_.emplace(timer->id, timer);
  return timer->id;
}

bool TimerManager::Pause(int id) {
  TimerManager& self = Instance();
  const std::lock_guard lock(self.listLock_);
  BaseTimer* timer = self.FindLocked(id);
  if (timer) timer->pause = true;
  return timer != nullptr;
}

bool TimerManager::Resume(int id) {
  TimerManager& self = Instance();
  const std::lock_guard lock(self.listLock_);
  BaseTimer* timer = self.FindLocked(id);
  if (timer) timer->pause = false;
  return timer != nullptr;
}

bool TimerManager::Stop(int id) {
  TimerManager& self = Instance();
  const std::lock_guard lock(self.listLock_);
  BaseTimer* timer = self.FindLocked(id);
  // Only a flag: the pass does the unlinking. A timer stopped while still pending joins the list
  // at the next pass and is removed there without firing.
  if (timer) timer->stop = true;
  return timer != nullptr;
}

void TimerManager::AddTick(TickFunction tick) { Instance().tickfunc_ = std::move(tick); }

void TimerManager::AddRestartCallback(BaseTimer::Action callback) {
  Instance().onRestartCallback_ = std::move(callback);
}

BaseTimer* TimerManager::FindLocked(int id) {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

int TimerManager::NewIdLocked() {
  // Unsigned, so that running past the largest int wraps instead of overflowing.
  for (;;) {
    ++gid_;
    // After 2147483647 the counter restarts at 1, since 0 marks a free record. Ids still in
    // idsInUse_ fail the insert below and are passed over.
    if (gid_ == 0 || gid_ > static_cast<std::uint32_t>(INT32_MAX)) gid_ = 1;
    const int id = static_cast<int>(gid_);
    if (idsInUse_.insert(id).second) return id;
  }
}

void TimerManager::NewUpdate() { Update(engine::Time::deltaTime()); }

void TimerManager::Update(float frameDeltaTime) {
  // Done before any callback of this pass, when no dropped record can still be running one from an
  // earlier pass.
  RecycleDropped();
  deltaTime = frameDeltaTime;
  const std::uint64_t generation = generation_;
  {
    const std::lock_guard lock(listLock_);
    for (BaseTimer* timer : tmpAddList_) timer->node_ = timerList_.AddLast(timer);
    tmpAddList_.clear();
    listCount = timerList_.Count();
  }

  RunLogged("[TimerManager] tick func:", tickfunc_, deltaTime);
  if (generation != generation_) return;

  // Newest first. Only this pass unlinks timers, so the walker's node stays linked while callbacks run.
  for (auto* node = timerList_.Last(); node; node = node->Previous()) {
    BaseTimer* timer = node->Value();
    // Tested before pause, so that a paused timer can still be stopped and removed.
    if (timer->stop) {
      tmpList_.push_back(timer);
      continue;
    }
    if (timer->pause) continue;
    timer->deltaTime += deltaTime;
    // At most one firing per pass. With delay 1, interval 0.5 and steps of 0.25, the timer fires
    // in its 4th, 6th and 8th pass. After a long frame, missed firings are made up one per pass,
    // because nextTime moves by interval and not from the current time.
    if (timer->nextTime > timer->deltaTime) continue;
    RunLogged("[TimerManager] NewUpdate:", timer->onTimer);
    if (generation != generation_) return;
    timer->nextTime += timer->interval;
    // With loop 0 the test ends before count is raised, so an endless timer never counts.
    if (timer->loop != 0 && ++timer->count >= timer->loop) {
      timer->stop = true;
      tmpList_.push_back(timer);
    }
  }

  for (std::size_t i = 0; i < tmpList_.size(); ++i) {
    BaseTimer* timer = tmpList_[i];
    RunLogged("[TimerManager] NewUpdate onRemove:", timer->onRemove);
    // The callback may have dropped everything. Removing the timer now would put its record on the
    // free list here and once more in RecycleDropped.
    if (generation != generation_) return;
    Remove(timer);
  }
  tmpList_.clear();
}

void TimerManager::Remove(BaseTimer* timer) {
  const std::lock_guard lock(listLock_);
  if (timer->node_) timerList_.Remove(timer->node_);
  // The ids must be released before Reset, which sets the timer's id to 0.
  byId_.erase(timer->id);
  idsInUse_.erase(timer->id);
  timer->Reset();
  freeTimerList_.push_back(timer);
}

// The records are set aside unchanged, because one of them may hold the callback that is running
// now. Timers in tmpList_ are still linked in timerList_, so clearing that list loses none.
void TimerManager::DropAllLocked() {
  for (auto* node = timerList_.First(); node; node = node->Next()) dropped_.push_back(node->Value());
  dropped_.insert(dropped_.end(), tmpAddList_.begin(), tmpAddList_.end());
  timerList_.Clear();
  tmpAddList_.clear();
  tmpList_.clear();
  byId_.clear();
  ++generation_;
}

void TimerManager::RecycleDropped() {
  if (dropped_.empty()) return;
  const std::lock_guard lock(listLock_);
  for (BaseTimer* timer : dropped_) {
    timer->Reset();  // the id stays in idsInUse_ for good
    freeTimerList_.push_back(timer);
  }
  dropped_.clear();
}

void TimerManager::Restart() {
  {
    const std::lock_guard lock(listLock_);
    DropAllLocked();
  }
  tickfunc_ = nullptr;
  // Taken out of the member first, so that a callback which registers another leaves it in place
  // for the next restart.
  BaseTimer::Action callback = std::move(onRestartCallback_);
  onRestartCallback_ = nullptr;
  RunLogged("[TimerManager] restart callback:", callback);
}

void TimerManager::Destroy() {
  {
    const std::lock_guard lock(listLock_);
    DropAllLocked();
    for (BaseTimer* timer : freeTimerList_) timer->Reset();
    freeTimerList_.clear();
  }
  tickfunc_ = nullptr;
}

int TimerManager::ActiveCount() {
  const std::lock_guard lock(listLock_);
  return timerList_.Count();
}

int TimerManager::PendingCount() {
  const std::lock_guard lock(listLock_);
  return static_cast<int>(tmpAddList_.size());
}

}  // namespace ormo::core
