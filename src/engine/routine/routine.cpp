/*
 * Steps a coroutine and builds the waits it leaves in its promise for the driver to read.
 */
#include "engine/routine/routine.h"

#include "engine/time/time.h"

namespace ormo::engine {

bool Routine::Step() {
  if (done()) return false;
  // Cleared before resuming, so a finished routine does not keep its previous wait.
  handle_.promise().wait = {};
  handle_.resume();
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
  return !handle_.done();
}

WaitFor NextFrame() { return {{Wait::Kind::kNextFrame, static_cast<double>(Time::frameCount())}}; }
// Stores a deadline, not a duration: 0.5 asked at time 10 gives 10.5.
WaitFor Seconds(double seconds) { return {{Wait::Kind::kSeconds, Time::time() + seconds}}; }
WaitFor RealSeconds(double seconds) {
  return {{Wait::Kind::kRealSeconds, Time::realTimeSinceLaunch() + seconds}};
}
WaitFor EndOfFrame() { return {{Wait::Kind::kEndOfFrame}}; }
WaitFor Until(std::shared_ptr<Request> request) {
  return {{Wait::Kind::kRequest, 0, nullptr, {}, std::move(request)}};
}
WaitFor Running(RoutineId id) { return {{Wait::Kind::kRunning, 0, nullptr, id, nullptr}}; }

}  // namespace ormo::engine
