#include "engine/assets/bundle/async_loads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

struct Pending {
  std::shared_ptr<LoadJob> job;
  int frames = 0;       // frame updates seen since it started
  bool worked = false;  // guarded by the loader's mutex
};

// The loader thread and the jobs in flight. Replaced by a reset of the engine: the thread finishes the work
// it has and ends; jobs not yet finished then never finish.
class Loader {
 public:
  ~Loader() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Start(std::shared_ptr<LoadJob> job) {
    if (!registered_) {
      // Once per world: a reset of the engine makes a new world and a new loader.
      World::AddPhaseHandler(Phase::kInput, [] { AsyncLoads::Update(); });
      registered_ = true;
    }
    auto pending = std::make_shared<Pending>(Pending{std::move(job)});
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(pending);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
    in_flight_.push_back(std::move(pending));
  }

  void Update() {
    const bool fixed = Time::fixedStep() > 0;
    // Finishing may start further jobs; those wait for the next frame.
    std::vector<std::shared_ptr<Pending>> due;
    for (const auto& pending : std::vector(in_flight_)) {
      ++pending->frames;
      if (fixed ? pending->frames >= AsyncLoads::kFixedStepFrames : Worked(*pending)) due.push_back(pending);
    }
    for (const auto& pending : due) Finish(*pending);
  }

  void Complete(LoadJob& job) {
    for (const auto& pending : std::vector(in_flight_)) {
      if (pending->job.get() == &job) Finish(*pending);
    }
  }

  size_t pending() const { return in_flight_.size(); }

 private:
  bool Worked(const Pending& pending) {
    const std::lock_guard lock(mutex_);
    return pending.worked;
  }

  void Finish(Pending& pending) {
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return pending.worked; });
    }
    std::shared_ptr<LoadJob> job = pending.job;
    std::erase_if(in_flight_, [&](const auto& p) { return p.get() == &pending; });
    job->FinishOnce();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      std::shared_ptr<Pending> pending = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      pending->job->Work();
      lock.lock();
      pending->worked = true;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<Pending>> queue_;  // not yet worked; guarded
  bool stopping_ = false;                       // guarded
  std::thread thread_;
  std::vector<std::shared_ptr<Pending>> in_flight_;  // main thread
  bool registered_ = false;
};

Global<Loader> loader;

}  // namespace

void LoadJob::FinishOnce() {
  if (finished_) return;
  finished_ = true;
  Guard("finishing a load", [&] { Finish(); });
}

void AsyncLoads::Start(std::shared_ptr<LoadJob> job) { loader->Start(std::move(job)); }

void AsyncLoads::Update() { loader->Update(); }

void AsyncLoads::Complete(LoadJob& job) {
  if (!job.finished()) loader->Complete(job);
}

size_t AsyncLoads::pending() { return loader->pending(); }

}  // namespace ormo::engine
