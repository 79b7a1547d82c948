// RefreshCD: the radial cool-down mask of a skill button. Play(cd, calcCdTime) starts it with cd
// milliseconds left of a full cool-down of calcCdTime milliseconds; on every other frame the filled image
// on its node shows the share left, by the wall clock, and when the time is up the mask and the component
// turn off. Stop() freezes the fill until the next Play. Without an image on its node it warns once and
// keeps no mask. Main thread only.
#pragma once

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

class RefreshCD : public engine::UIComponent {
 public:
  static constexpr double kDoneMilliseconds = 0.01;

  engine::Handle<engine::UIImage> skillMask;
  double endTime = 0;     // milliseconds since 1970, universal time
  double calcCdTime = 0;  // milliseconds of a full cool-down
  bool stop = false;

  // Milliseconds from 1970-01-01 00:00 universal time to now.
  static double GetTime();
  void Play(double cd, double full);
  void Stop() { stop = true; }

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("RefreshCD");
    type.Base(engine::of<engine::UIComponent>);
    type.Field("stop", &RefreshCD::stop, engine::Says("true when no cool-down shows"));
    type.Method("Play", &RefreshCD::Play,
                engine::Says("cd, calcCdTime", "shows a cool-down with cd milliseconds left of calcCdTime"));
    type.Method("Stop", &RefreshCD::Stop, engine::Says("", "ends the cool-down mask"));
    type.Static("GetTime", &RefreshCD::GetTime, engine::Says("", "milliseconds since 1970-01-01 00:00 UTC"));
  }

 private:
  // The mask image, looked up on its node the first time it is needed.
  engine::UIImage* Mask();

  bool looked_up_ = false;
};

}  // namespace ormo::ui
