/*
 * Turns a tween's progress into an eased share of its way. Evaluate clamps the progress to 0 to 1
 * and picks a curve; most families define only their "in" form, from which the "out" form comes by
 * mirroring and the "in-out" form by joining two half-size copies. Bounce goes the other way and
 * derives its "in" form from OutBounce.
 */
#include "engine/ui/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace ormo::engine {
namespace {

constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The in-out form of an in curve: the first half eased in, the second mirrored.
template <class In>
float InOut(In in, float t) {
  // With a square as the in curve, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float InElastic(float t) {
  // The formula gives about -0.0005 at 0, so the ends are returned exactly.
  if (t <= 0 || t >= 1) return t;
  return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  const auto power = [](int n) { return [n](float x) { return std::pow(x, float(n)); }; };
  const auto out = [](auto in, float x) { return 1 - in(1 - x); };
  const auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  // The power alone would give about 0.001 at 0, and a tween would start with a small jump.
  const auto expo = [](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * x - 10); };
  const auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
  const auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return sine(t);
    case Ease::OutSine:
      return out(sine, t);
    case Ease::InOutSine:
      return InOut(sine, t);
    case Ease::InQuad:
      return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
      return out(power(2), t);
    case Ease::InOutQuad:
      return InOut(power(2), t);
    case Ease::InCubic:
      return power(3)(t);
    case Ease::OutCubic:
      return out(power(3), t);
    case Ease::InOutCubic:
      return InOut(power(3), t);
    case Ease::InQuart:
      return power(4)(t);
    case Ease::OutQuart:
      return out(power(4), t);
    case Ease::InOutQuart:
      return InOut(power(4), t);
    case Ease::InExpo:
      return t >= 1 ? 1 : expo(t);
    case Ease::OutExpo:
      return t >= 1 ? 1 : out(expo, t);
    case Ease::InOutExpo:
      return t >= 1 ? 1 : InOut(expo, t);
    case Ease::InBack:
      return back(t);
    case Ease::OutBack:
      return out(back, t);
    case Ease::InOutBack:
      return InOut(back, t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return out(InElastic, t);
    case Ease::InOutElastic:
      return InOut(InElastic, t);
    case Ease::InBounce:
      return bounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(bounce, t);
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

}  // namespace ormo::engine
