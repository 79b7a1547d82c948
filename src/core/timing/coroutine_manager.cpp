/*
 * Runs queued jobs one at a time through nested routines on a host component: Pump takes a job,
 * RunJob owns it, and Wrap steps it and, by awaiting itself, the routines it waits for. Init has
 * to come first, since it alone looks up the host that StartLoop and StopLoop use. Paused and
 * Started are polled by these routines between steps.
 */
#include "core/timing/coroutine_manager.h"

#include <fmt/format.h>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/global.h"

namespace ormo::core {
namespace {

Global<CoroutineManager::OwnerSource> owner_source;

}  // namespace

void CoroutineManager::SetOwnerSource(OwnerSource source) { *owner_source = std::move(source); }

void CoroutineManager::EnqueueAction(engine::Routine job) { actions_.push_back(std::move(job)); }

void CoroutineManager::Init() {
  actions_.clear();
  const OwnerSource source = *owner_source;
  owner_ = source ? source() : nullptr;
  StartLoop();
}

void CoroutineManager::StartLoop() {
  Paused = false;
  Started = true;
  // Both flags are already set here, so a call while the pump runs still lifts a pause before it
  // logs and returns.
  if (internalCoroutine_) {
    Logger::LogError("Coroutine Queue's internal coroutine is not null!", false, false);
    return;
  }
  if (engine::Component* owner = owner_.get()) internalCoroutine_ = owner->StartRoutine(Pump(this));
}

void CoroutineManager::StopLoop() {
  Paused = true;
  Started = false;
  if (engine::Component* owner = owner_.get()) owner->StopRoutine(internalCoroutine_);
  internalCoroutine_ = {};
  actions_.clear();
}

void CoroutineManager::Restart() {
  StopLoop();
  StartLoop();
}

void CoroutineManager::Destroy() { StopLoop(); }

engine::Routine CoroutineManager::Pump(CoroutineManager* self) {
  for (;;) {
    if (self->Started && !self->actions_.empty()) {
      // Taken off the queue before it runs, so Count leaves out the running job and the job may
      // enqueue others meanwhile.
      engine::Routine job = std::move(self->actions_.front());
      self->actions_.pop_front();
      // The next job begins in the frame in which this one ends.
      co_await RunJob(self, std::move(job));
      continue;
    }
    co_await engine::NextFrame();
  }
}

// Keeps the job in its own frame, because Wrap gets only a pointer, which must stay valid over
// many frames.
engine::Routine CoroutineManager::RunJob(CoroutineManager* self, engine::Routine job) {
  co_await Wrap(self, &job);
}

engine::Routine CoroutineManager::Wrap(CoroutineManager* self, engine::Routine* job) {
  if (!job || !*job) {
    Logger::LogError("Coroutine is null", false, false);
    co_return;
  }
  for (;;) {
    while (self->Paused) co_await engine::NextFrame();
    bool more = false;
    try {
      more = job->Step();
    } catch (...) {
      Logger::LogError(fmt::format("coroutine manager process coroutine exception:{}", CurrentErrorText()),
                       true, false);
      co_return;
    }
    if (!more) co_return;
    const engine::Wait& wait = job->wait();
    if (wait.kind == engine::Wait::Kind::kRoutine) {
      co_await Wrap(self, wait.routine);  // nested: paused and guarded like the job itself
    } else {
      co_await engine::Forward(wait);  // frames, seconds, requests and hosted routines: the engine waits
    }
  }
}

}  // namespace ormo::core
