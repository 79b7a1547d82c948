// The serial job queue: multi-frame jobs (routines) that run strictly one after another on a persistent
// host component, so that they survive scene changes.
//
// Every job, and every routine a job awaits, runs inside a wrapper that holds it while the queue is paused
// and turns its failure into one error record: a failing job never stops the queue, and a failing nested
// routine ends alone, its awaiter going on as if it had finished. Stopping the pump (StopLoop, Restart,
// Destroy) also ends the running job and what it nests, so jobs never overlap after a restart.
//
// Main thread only.
#pragma once

#include <deque>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace ormo::core {

class CoroutineManager : public SingletonManager<CoroutineManager> {
 public:
  // Where the queue finds its host when it starts; the resource layer points it at its loader component.
  using OwnerSource = engine::Callback<engine::Component*()>;
  static void SetOwnerSource(OwnerSource source);

  CoroutineManager() = default;
  CoroutineManager(const CoroutineManager&) = delete;
  CoroutineManager& operator=(const CoroutineManager&) = delete;
  // The pump refers to the queue: it must not outlive it.
  ~CoroutineManager() override { StopLoop(); }

  // Appends a job; it runs after every earlier job has ended.
  void EnqueueAction(engine::Routine job);

  void Init() override;
  void StartLoop();
  // Pauses, stops the pump and the running job, and drops the queued jobs.
  void StopLoop();
  void Restart() override;
  void Destroy() override;

  int Count() const { return static_cast<int>(actions_.size()); }
  bool Empty() const { return actions_.empty(); }

  // While true, every wrapped job is held before its next step.
  bool Paused = false;
  // While false, the pump takes no new job.
  bool Started = false;

 private:
  static engine::Routine Pump(CoroutineManager* self);
  static engine::Routine RunJob(CoroutineManager* self, engine::Routine job);
  static engine::Routine Wrap(CoroutineManager* self, engine::Routine* job);

  engine::Handle<engine::Component> owner_;
  engine::RoutineId internalCoroutine_;
  std::deque<engine::Routine> actions_;
};

}  // namespace ormo::core
