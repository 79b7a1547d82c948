/*
 * Charges each measured stretch of time to the part that was current while it ran; entering,
 * leaving, reading and stopping each settle the stretch so far.
 */
#include "engine/time/frame_split.h"

namespace ormo::engine {

void FrameSplit::Mark::Enter(Part part) {
  Charge();
  entered_ = true;
  outer_ = current_;
  current_ = part;
}

void FrameSplit::Leave(Part outer) {
  if (!on_) return;
  Charge();
  current_ = outer;
}

// Must run before current_ changes, or the old part's time goes to the new one.
void FrameSplit::Charge() {
  const Clock::time_point now = Clock::now();
  totals_[static_cast<std::size_t>(current_)] += now - since_;
  since_ = now;
}

void FrameSplit::Start() {
  totals_ = {};
  current_ = Part::kFramework;
  since_ = Clock::now();
  on_ = true;
}

void FrameSplit::Stop() {
  if (on_) Charge();
  on_ = false;
}

double FrameSplit::Seconds(Part part) {
  if (on_) Charge();
  return std::chrono::duration<double>(totals_[static_cast<std::size_t>(part)]).count();
}

}  // namespace ormo::engine
