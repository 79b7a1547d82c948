// Easing curves: how a tween's progress (0 to 1 of its time) becomes the share of the way its value has
// gone. Pure functions; any thread.
#pragma once

namespace ormo::engine {

enum class Ease {
  Unset = 0,  // the tweens' default, OutQuad
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// 0 at 0 and 1 at 1; the back and elastic curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace ormo::engine
