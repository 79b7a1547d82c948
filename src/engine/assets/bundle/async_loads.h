// Loads that finish later: bundle opens and asset loads asked for by request. Each is a job in two parts:
// work that reads and decodes on the loader thread, then a finish on the main thread that makes the objects.
//
// The frame finishes jobs at its start, before components update, so that a routine waiting for a request
// resumes in the frame in which it completes. A job finishes in the first frame after its work is done; when
// the engine runs with a fixed step, in exactly kFixedStepFrames frames after it was started, waiting for
// its work if need be, so that such runs repeat exactly. Asking a request for its result before that
// finishes the job at once.
//
// Start, Update and Complete: main thread. Work runs on the one loader thread, in the order started.
#pragma once

#include <memory>

namespace ormo::engine {

class LoadJob {
 public:
  virtual ~LoadJob() = default;

  // Loader thread. Failures are the job's to keep; nothing may escape.
  virtual void Work() noexcept = 0;
  // Main thread, once, after Work.
  virtual void Finish() = 0;

  bool finished() const { return finished_; }
  // Runs Finish once, logging what it throws. Main thread.
  void FinishOnce();

 private:
  bool finished_ = false;
};

class AsyncLoads {
 public:
  static constexpr int kFixedStepFrames = 1;

  static void Start(std::shared_ptr<LoadJob> job);
  // Finishes the jobs that are due. The frame calls it; tests may.
  static void Update();
  // Waits for the job's work and finishes it now, when it has not finished yet.
  static void Complete(LoadJob& job);
  // Jobs started and not finished.
  static size_t pending();
};

}  // namespace ormo::engine
