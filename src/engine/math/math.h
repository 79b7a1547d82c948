// Vectors and rotations: GLM's types, and the functions whose corner cases the game relies on.
//
// Space is left-handed with y up: +90 degrees about y takes +z to +x. Angles are in degrees. Euler angles
// apply in the order z, x, y. Every function here is total: no finite input gives NaN.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ormo {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // the identity by default; GLM's constructor takes w first
using Matrix4x4 = glm::mat4;   // indexed [column][row]

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 57.29578f;

inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};

// Unlike std::clamp, defined for low > high and for NaN (which gives `low`).
constexpr float Clamp(float value, float low, float high) {
  return !(value >= low) ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }

// Toward zero, saturating; NaN gives 0. A plain cast is undefined for those.
int ToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

template <class T>
T LerpUnclamped(const T& from, const T& to, float t) {
  return from + (to - from) * t;
}
template <class T>
T Lerp(const T& from, const T& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}
inline float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
float InverseLerp(float from, float to, float value);

// How much of `duration` has passed, in [0, 1]. A duration of 0 or less is over at once.
float Progress(float elapsed, float duration);

bool Approximately(float a, float b);
float Repeat(float value, float length);  // into [0, length)
float PingPong(float value, float length);
float DeltaAngle(float from, float to);  // the short way round, in (-180, 180]
float MoveTowards(float current, float target, float max_step);
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                 float delta_time);

bool IsFinite(const Vector3& v);
bool Approximately(const Vector3& a, const Vector3& b);  // less than 1e-5 apart
inline float SquaredMagnitude(const Vector2& v) { return glm::dot(v, v); }
inline float SquaredMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector2 Normalize(const Vector2& v);  // zero for a tiny vector
Vector3 Normalize(const Vector3& v);
float Angle(const Vector3& a, const Vector3& b);  // 0 when either is zero
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_step);
Vector3 Slerp(const Vector3& from, const Vector3& to, float t);  // turns the direction, blends the length

Quaternion Normalize(const Quaternion& q);  // the identity for a zero or non-finite one
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
Vector3 EulerAngles(const Quaternion& q);  // each in [0, 360); x and z exactly 0 when upright
Quaternion FromAxisAngle(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);  // the identity for a zero forward
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees);
float Angle(const Quaternion& a, const Quaternion& b);

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
inline Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1)); }
inline Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0)); }

}  // namespace ormo
