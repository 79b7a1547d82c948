/*
 * Grades one colour at a time and tabulates the result for every texel of the lookup table. Grade
 * works on linear light up to the tonemapper, then returns to gamma values for hue, saturation,
 * contrast and curves. Bake turns each table position into an input colour, undoing the x / (1 +
 * x) squeeze for high-range pictures, and stores what Grade makes of it. Nothing is kept between
 * calls.
 */
#include "engine/render/post/color_grading.h"

#include <algorithm>
#include <cmath>

namespace ormo::engine {
namespace {

constexpr float kGamma = 2.2f;
// How far the ends of temperature and tint scale a channel.
constexpr float kBalanceReach = 0.25f;
// The brightest step of a high-range table, short of the infinity that x / (1 - x) gives at 1.
constexpr float kLastStep = 0.999f;
// The neutral tonemapper's white point: the linear brightness it maps to 1.
constexpr float kNeutralWhite = 4;
const Vector3 kLuma{0.2126f, 0.7152f, 0.0722f};

float Aces(float x) {
  // The fraction tends to 2.51 / 2.43, about 1.03, so inputs above roughly 7.2 rely on the clamp.
  return std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.f, 1.f);
}
float Neutral(float x) { return x * (1 + x / (kNeutralWhite * kNeutralWhite)) / (1 + x); }

// Numbers other than 1 and 2 leave the colour untouched.
Vector3 Tonemapped(int tonemapper, const Vector3& linear) {
  Vector3 out = linear;
  for (int i = 0; i < 3; ++i) {
    if (tonemapper == 1) out[i] = Aces(linear[i]);
    if (tonemapper == 2) out[i] = Neutral(linear[i]);
  }
  return out;
}

// Hue turned by `degrees`, about the grey axis, keeping brightness.
Vector3 HueShifted(const Vector3& color, float degrees) {
  if (degrees == 0) return color;
  const float angle = degrees * kDegToRad, c = std::cos(angle), s = std::sin(angle);
  const Vector3 axis = Normalize(Vector3(1));
  // At 120 degrees red (1, 0, 0) becomes green (0, 1, 0). Other angles can push a channel below 0,
  // which Grade clamps later.
  return color * c + glm::cross(axis, color) * s + axis * glm::dot(axis, color) * (1 - c);
}

Color ToColor(const Vector3& v) { return {v.x, v.y, v.z, 1}; }

float Through(const AnimationCurve& curve, float value) {
  return curve.empty() ? value : curve.Evaluate(value);
}

}  // namespace

Vector3 ColorGradingLut::Grade(const ColorGradingModel::Settings& settings, const Vector3& color) {
  const ColorGradingModel::BasicSettings& basic = settings.basic;
  // Negatives are cut first, as pow gives NaN for a negative base and a fractional exponent.
  Vector3 linear = glm::pow(glm::max(color, Vector3(0)), Vector3(kGamma));
  linear *= std::exp2(basic.postExposure);
  // Temperature 100 gives warm = 0.25, so red is scaled by 1.25 and blue by 0.75.
  const float warm = basic.temperature / 100 * kBalanceReach, tint = basic.tint / 100 * kBalanceReach;
  linear *= Vector3(1 + warm, 1 - tint, 1 - warm);
  linear = Tonemapped(settings.tonemapper, glm::max(linear, Vector3(0)));

  Vector3 value = glm::pow(glm::max(linear, Vector3(0)), Vector3(1 / kGamma));
  value = HueShifted(value, basic.hueShift);
  const float luma = glm::dot(value, kLuma);
  value = Vector3(luma) + (value - Vector3(luma)) * basic.saturation;
  // Contrast pivots on 0.5: at 2, 0.75 becomes 1 and 0.5 stays.
  value = (value - Vector3(0.5f)) * basic.contrast + Vector3(0.5f);
  value = glm::clamp(value, Vector3(0), Vector3(1));

  const ColorGradingModel::CurvesSettings& curves = settings.curves;
  const AnimationCurve* channels[] = {&curves.red, &curves.green, &curves.blue};
  for (int i = 0; i < 3; ++i)
    value[i] = std::clamp(Through(*channels[i], Through(curves.master, value[i])), 0.f, 1.f);
  return value;
}

void ColorGradingLut::Bake(const ColorGradingModel::Settings& settings, bool hdr,
                           std::vector<ByteColor>& out) {
  out.resize(size_t(kWidth) * kHeight);
  // In high range, step 16 stands for about 1.07 and step 31 for 999.
  const auto input = [&](int step) {
    const float at = float(step) / (kSize - 1);
    return hdr ? std::min(at, kLastStep) / (1 - std::min(at, kLastStep)) : at;
  };
  for (int g = 0; g < kSize; ++g)
    for (int b = 0; b < kSize; ++b)
      for (int r = 0; r < kSize; ++r)
        out[size_t(g) * kWidth + size_t(b) * kSize + size_t(r)] =
            ByteColor::From(ToColor(Grade(settings, {input(r), input(g), input(b)})));
}

}  // namespace ormo::engine
