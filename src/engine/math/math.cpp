/*
 * Implements the scalar, vector and rotation helpers on top of GLM, catching inputs for which a
 * plain formula would divide by zero or leave the domain of an arc function. Much of it rests on
 * Normalize, which gives a zero vector or the identity rotation when there is no usable length;
 * LookRotation, FromAxisAngle and the vector Slerp compare against that zero to choose their
 * fallback. Euler and EulerAngles are a pair and must keep the same turn order. Nothing here holds
 * state: the velocity of SmoothDamp belongs to its caller and must be passed back on the next
 * step.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ormo {
namespace {

constexpr float kTiny = 1e-5f;

template <class Vector>
Vector NormalizeVector(const Vector& v) {
  const float length = glm::length(v);
  // The squared length can overflow: a vector 1e20 long measures as infinite, so it becomes zero
  // too.
  return length > kTiny && std::isfinite(length) ? v / length : Vector(0);
}

Vector3 AnyPerpendicular(const Vector3& v) {
  // Crossing with an axis nearly parallel to v would give almost nothing, so a steep v is crossed
  // with kRight instead.
  return Normalize(glm::cross(v, std::abs(v.y) < 0.9f ? kUp : kRight));
}

// Rounding leaves an upright object a hair below 0, which must not read as 359.99997.
float ToPositiveDegrees(double radians) {
  constexpr double kSnap = 1e-4;
  const double degrees = glm::degrees(radians);
  if (std::abs(degrees) < kSnap) return 0;
  return static_cast<float>(degrees < 0 ? degrees + 360 : degrees);
}

}  // namespace

int ToInt(double value) {
  using Limits = std::numeric_limits<int>;
  // std::clamp lets NaN through, hence the separate test. 3e9 becomes 2147483647.
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}
int FloorToInt(double value) { return ToInt(std::floor(value)); }
int CeilToInt(double value) { return ToInt(std::ceil(value)); }

float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float Progress(float elapsed, float duration) { return duration > 0 ? Clamp01(elapsed / duration) : 1; }

bool Approximately(float a, float b) {
  // The comparison is strict, so the 1e-37 floor is what makes two zeros equal.
  return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f);
}

float Repeat(float value, float length) {
  const float rest = value - std::floor(value / length) * length;
  // Rounding can put the rest on `length` itself, and a zero length makes it NaN; both fail this
  // test and give 0. Repeat(-30, 360) floors to -1 turns and gives 330.
  return rest >= 0 && rest < length ? rest : 0;
}

float PingPong(float value, float length) { return length - std::abs(Repeat(value, 2 * length) - length); }

float DeltaAngle(float from, float to) {
  // From 10 to 350 the difference of 340 becomes -20.
  const float delta = Repeat(to - from, 360);
  return delta > 180 ? delta - 360 : delta;
}

float MoveTowards(float current, float target, float max_step) {
  if (std::abs(target - current) <= max_step) return target;
  return current + (target < current ? -max_step : max_step);
}

// A critically damped spring, with the usual cubic in place of the exponential.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                 float delta_time) {
  smooth_time = std::max(smooth_time, 1e-4f);
  const float omega = 2 / smooth_time;
  const float x = omega * delta_time;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  // Capping the offset is what limits the speed: with max_speed 2 and smooth_time 0.5 the spring
  // sees at most 1 unit.
  const float offset = Clamp(current - target, -max_speed * smooth_time, max_speed * smooth_time);
  const float push = (velocity + omega * offset) * delta_time;
  velocity = (velocity - omega * push) * decay;
  const float next = current - offset + (offset + push) * decay;
  // Equal sides mean that the step reached or passed the target, so it ends there with no velocity
  // left to swing back.
  if ((target > current) != (next > target)) return next;
  velocity = 0;
  return target;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Approximately(const Vector3& a, const Vector3& b) { return SquaredMagnitude(a - b) < kTiny * kTiny; }

Vector2 Normalize(const Vector2& v) { return NormalizeVector(v); }
Vector3 Normalize(const Vector3& v) { return NormalizeVector(v); }

float Angle(const Vector3& a, const Vector3& b) {
  const float lengths = std::sqrt(SquaredMagnitude(a) * SquaredMagnitude(b));
  // Rounding can lift the cosine just above 1, where acos gives NaN.
  return lengths < 1e-15f ? 0 : std::acos(Clamp(glm::dot(a, b) / lengths, -1, 1)) * kRadToDeg;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_step) {
  const float distance = glm::distance(current, target);
  return distance <= max_step || distance == 0 ? target : current + (target - current) / distance * max_step;
}

Vector3 Slerp(const Vector3& from, const Vector3& to, float t) {
  const Vector3 start = Normalize(from);
  if (start == Vector3(0) || Normalize(to) == Vector3(0)) return Lerp(from, to, t);
  const Quaternion turn = Slerp(Quaternion(), FromToRotation(from, to), t);
  return turn * start * Lerp(glm::length(from), glm::length(to), t);
}

Quaternion Normalize(const Quaternion& q) {
  const float length = glm::length(q);
  return length > kTiny && std::isfinite(length) ? q / length : Quaternion();
}

Quaternion Euler(const Vector3& degrees) {
  return FromAxisAngle(degrees.y, kUp) * FromAxisAngle(degrees.x, kRight) *
         FromAxisAngle(degrees.z, kForward);
}

Vector3 EulerAngles(const Quaternion& q) {
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(Normalize(q))));
  const double sin_x = -m[2][1];
  if (std::abs(sin_x) > 1 - 1e-10) {  // straight up or down: y and z turn about the same axis
    // With z fixed at 0 the whole turn goes to y, read from the turned right axis.
    return {sin_x > 0 ? 90 : 270, ToPositiveDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  }
  return {ToPositiveDegrees(std::asin(sin_x)), ToPositiveDegrees(std::atan2(m[2][0], m[2][2])),
          ToPositiveDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion FromAxisAngle(float degrees, const Vector3& axis) {
  const Vector3 unit = Normalize(axis);
  return unit == Vector3(0) ? Quaternion() : glm::angleAxis(degrees * kDegToRad, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 z = Normalize(forward);
  if (z == Vector3(0)) return {};
  const Vector3 x = Normalize(glm::cross(Normalize(up), z));
  // Forward runs along `up`, or `up` is zero, so no right axis exists; the shortest turn to z is
  // used.
  if (x == Vector3(0)) return FromToRotation(kForward, z);
  return Normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalize(from);
  const Vector3 b = Normalize(to);
  const float cosine = glm::dot(a, b);
  // For opposite directions both parts of the quaternion below vanish, so a half turn about a
  // perpendicular axis stands in.
  if (cosine < -1 + 1e-6f) return FromAxisAngle(180, AnyPerpendicular(a));
  // Normalizing (1 + cosine, cross) halves the angle: at 90 degrees w becomes 0.707, the cosine of
  // 45. A zero input leaves (1, 0), the identity.
  return Normalize(Quaternion(1 + cosine, glm::cross(a, b)));
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping the sign takes the shorter way.
  return Normalize(from * (1 - t) + (glm::dot(from, to) < 0 ? -to : to) * t);
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
  return Normalize(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees) {
  const float angle = Angle(from, to);
  return angle == 0 ? to : Slerp(from, to, max_degrees / angle);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const float cosine = std::abs(glm::dot(a, b));
  // Angles below about 0.16 degrees read as 0, which makes RotateTowards finish on `to` exactly.
  return cosine < 1 - 1e-6f ? 2 * std::acos(cosine) * kRadToDeg : 0;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
          Vector4(position, 1)};
}

}  // namespace ormo
