// The house utility library's general operations: time and name formatting, heading conversions and the
// matrix builders. Pure functions of their arguments; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace ormo::core {

// A wall-clock date and time, without a zone of its own.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

class QvBaseFunc {
 public:
  // "h:m:s" without leading zeros; 0 or less gives "0:0:0".
  static std::string ConvertSecondsToString(int iSeconds);
  // The server's clock: seconds since 1970 in UTC, read as wall-clock time at UTC+8.
  static DateTime ConvertFromUnixTimestamp(std::uint32_t uiTimestamp);
  // The name with every " (Instance)" removed.
  static std::string GetOrgMaterialName(std::string_view realName);

  // Heading in degrees of a direction in the ground plane: +x is 0, +z 90, -z 270.
  static float Vector3ToAngle(const Vector3& vec3Face);
  // (cos, 0, sin) of the heading.
  static Vector3 AngleToVecter3(float fAngle);

  // View matrices for row vectors (p × M), left- and right-handed.
  static Matrix4x4 MatrixLookAtLH(const Vector3& vec3Eye, const Vector3& vec3LookAt, const Vector3& vec3Up);
  static Matrix4x4 MatrixLookAtRH(const Vector3& vec3Eye, const Vector3& vec3LookAt, const Vector3& vec3Up);
  static Matrix4x4 MatrixOrthoLH(float fWidth, float fHeight, float fNear, float fFar);
  static Matrix4x4 MatrixOrthoRH(float fWidth, float fHeight, float fNear, float fFar);
  // fFov is the vertical field of view in degrees, fAspect width / height.
  static Matrix4x4 MatrixPerspectiveFovLH(float fFov, float fAspect, float fNear, float fFar);
  static Matrix4x4 MatrixPerspectiveFovRH(float fFov, float fAspect, float fNear, float fFar);
  // Hue shift h in degrees, saturation and brightness factors s and v, in YIQ space. Element (r, c) is the
  // weight of input channel r in output channel c; the fourth row and column are zero.
  static Matrix4x4 GenerateYIQColorMatrix(float h, float s, float v);
};

}  // namespace ormo::core
