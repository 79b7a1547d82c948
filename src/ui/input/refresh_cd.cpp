/*
 * Measures the cool-down against an absolute end time: Play arms it, and Update recomputes the
 * remainder from the clock, so skipped frames add no drift. Running out clears both times, which
 * makes further updates return early.
 */
#include "ui/input/refresh_cd.h"

#include <chrono>

#include "core/logger.h"
#include "engine/time/time.h"

namespace ormo::ui {

double RefreshCD::GetTime() {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return std::chrono::duration_cast<Milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

engine::UIImage* RefreshCD::Mask() {
  // Set even when the lookup fails, so the search and its warning happen once.
  if (!looked_up_) {
    looked_up_ = true;
    skillMask = GetComponent<engine::UIImage>();
    if (!skillMask) core::Logger::LogWarn("No image component was found");
  }
  return skillMask.get();
}

void RefreshCD::Start() { Mask(); }

void RefreshCD::Play(double cd, double full) {
  endTime = GetTime() + cd;
  calcCdTime = full;
  if (calcCdTime != 0 && endTime != 0) {
    SetEnabled(true);
    if (engine::UIImage* mask = Mask()) mask->SetEnabled(true);
  }
  stop = false;
}

void RefreshCD::Update() {
  if (stop || (endTime == 0 && calcCdTime == 0)) return;
  if (engine::Time::frameCount() % 2 != 0) return;
  const double left = endTime - GetTime();
  engine::UIImage* mask = Mask();
  // With 2000 ms left of 8000 the fill is 0.25.
  if (mask && calcCdTime != 0) mask->SetFillAmount(float(left / calcCdTime));
  if (left < kDoneMilliseconds) {
    endTime = calcCdTime = 0;
    SetEnabled(false);
    if (mask) mask->SetEnabled(false);
  }
}

}  // namespace ormo::ui
