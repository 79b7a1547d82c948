/*
 * Converts times, names and directions and builds view, projection and colour matrices. The
 * matrices are laid out for row vectors multiplied from the left: inputs run along rows, outputs
 * along columns, and row 3 holds the translation. The right-handed projections are built from the
 * left-handed ones by changing their depth terms, so a change to a left-handed one reaches both.
 */
#include "core/utility/qv_base_func.h"

#include <fmt/format.h>

#include <cmath>

namespace ormo::core {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;  // single precision, as the projections expect
constexpr float kTinyLength = 0.00001f;
constexpr float kSameVector = 1e-10f;  // squared distance
constexpr std::int64_t kServerZoneSeconds = 8 * 3600;

// m(r, c) of a Matrix4x4, which GLM stores by column.
float& At(Matrix4x4& m, int row, int column) { return m[column][row]; }

// Gives zero for a vector too short to divide by its length.
Vector3 NormalizeOrZero(const Vector3& v) {
  const float length = std::sqrt(glm::dot(v, v));
  return length > kTinyLength ? v / length : Vector3(0);
}

Matrix4x4 LookAt(const Vector3& eye, const Vector3& forward, const Vector3& up) {
  const Vector3 u = NormalizeOrZero(up);
  const Vector3 z = NormalizeOrZero(forward);
  // Normalized because up need not be perpendicular to forward, which shortens the cross product.
  // y needs no such step, as z and x are perpendicular unit vectors. If up is parallel to forward,
  // x and y are both zero.
  const Vector3 x = NormalizeOrZero(glm::cross(u, z));
  const Vector3 y = glm::cross(z, x);
  Matrix4x4 m(0);
  const Vector3 axes[] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    At(m, 0, c) = axes[c].x;
    At(m, 1, c) = axes[c].y;
    At(m, 2, c) = axes[c].z;
    // Moves the eye to the origin: each coordinate becomes dot(axis, point) - dot(axis, eye).
    At(m, 3, c) = -glm::dot(axes[c], eye);
  }
  At(m, 3, 3) = 1;
  return m;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
DateTime FromDays(std::int64_t days, std::int64_t seconds_of_day) {
  // Counts from 0000-03-01 instead, so that a leap day is the last day of its year. Day 0 becomes
  // 719468: era 4, year 369 of the era, day 306 of the year, shifted month 10, which is 1 January
  // 1970.
  days += 719468;
  // Rounds down for negative days too, as plain division would round towards zero.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  DateTime time;
  time.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  time.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February close the year that began in March, so they belong to the next calendar
  // year.
  time.year = static_cast<int>(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = static_cast<int>(seconds_of_day / 3600);
  time.minute = static_cast<int>(seconds_of_day % 3600 / 60);
  time.second = static_cast<int>(seconds_of_day % 60);
  return time;
}

}  // namespace

// Parts are not padded and hours run past 24: 3725 gives "1:2:5" and 90000 gives "25:0:0".
std::string QvBaseFunc::ConvertSecondsToString(int iSeconds) {
  if (iSeconds <= 0) return "0:0:0";
  return fmt::format("{}:{}:{}", iSeconds / 3600, iSeconds % 3600 / 60, iSeconds % 60);
}

DateTime QvBaseFunc::ConvertFromUnixTimestamp(std::uint32_t uiTimestamp) {
  // The sum is made in 64 bits, so a timestamp near the 32-bit limit does not wrap. Timestamp 0
  // gives 08:00:00 on 1 January 1970.
  const std::int64_t seconds = static_cast<std::int64_t>(uiTimestamp) + kServerZoneSeconds;
  return FromDays(seconds / 86400, seconds % 86400);
}

std::string QvBaseFunc::GetOrgMaterialName(std::string_view realName) {
  constexpr std::string_view kInstance = " (Instance)";
  std::string name(realName);
  // Removes repeated suffixes as well: "Rock (Instance) (Instance)" gives "Rock".
  for (auto at = name.find(kInstance); at != std::string::npos; at = name.find(kInstance, at)) {
    name.erase(at, kInstance.size());
  }
  return name;
}

float QvBaseFunc::Vector3ToAngle(const Vector3& vec3Face) {
  if (SquaredMagnitude(vec3Face - kRight) < kSameVector) return 0;
  if (SquaredMagnitude(vec3Face + kRight) < kSameVector) return 180;
  const float angle = Angle(kRight, vec3Face);
  // The angle between two vectors has no direction, so the sign of z picks the half-turn: 90
  // degrees with z below 0 becomes 270.
  return vec3Face.z < 0 ? 360 - angle : angle;
}

Vector3 QvBaseFunc::AngleToVecter3(float fAngle) {
  const float radians = fAngle * kDegToRad;
  return {std::cos(radians), 0, std::sin(radians)};
}

Matrix4x4 QvBaseFunc::MatrixLookAtLH(const Vector3& vec3Eye, const Vector3& vec3LookAt,
                                     const Vector3& vec3Up) {
  return LookAt(vec3Eye, vec3LookAt - vec3Eye, vec3Up);
}

Matrix4x4 QvBaseFunc::MatrixLookAtRH(const Vector3& vec3Eye, const Vector3& vec3LookAt,
                                     const Vector3& vec3Up) {
  // Forward is reversed, so points in front of the eye get negative z.
  return LookAt(vec3Eye, vec3Eye - vec3LookAt, vec3Up);
}

Matrix4x4 QvBaseFunc::MatrixOrthoLH(float fWidth, float fHeight, float fNear, float fFar) {
  Matrix4x4 m(0);
  At(m, 0, 0) = 2 / fWidth;
  At(m, 1, 1) = 2 / fHeight;
  At(m, 2, 2) = 1 / (fFar - fNear);
  // Depth runs from 0 to 1: with near 1 and far 101, z = 1 gives 0.01 - 0.01 = 0 and z = 101 gives
  // 1.01 - 0.01 = 1.
  At(m, 3, 2) = fNear / (fNear - fFar);
  At(m, 3, 3) = 1;
  return m;
}

Matrix4x4 QvBaseFunc::MatrixOrthoRH(float fWidth, float fHeight, float fNear, float fFar) {
  Matrix4x4 m = MatrixOrthoLH(fWidth, fHeight, fNear, fFar);
  At(m, 2, 2) = 1 / (fNear - fFar);
  return m;
}

Matrix4x4 QvBaseFunc::MatrixPerspectiveFovLH(float fFov, float fAspect, float fNear, float fFar) {
  const float t = std::tan(fFov * kDegreesToRadians * 0.5f);
  Matrix4x4 m(0);
  At(m, 0, 0) = (1 / t) / fAspect;
  At(m, 1, 1) = 1 / t;
  At(m, 2, 2) = fFar / (fFar - fNear);
  At(m, 3, 2) = -(fNear * fFar) / (fFar - fNear);
  // Copies z into w, so the later division by w shrinks distant points and brings depth to 0 at
  // near and 1 at far.
  At(m, 2, 3) = 1;
  return m;
}

Matrix4x4 QvBaseFunc::MatrixPerspectiveFovRH(float fFov, float fAspect, float fNear, float fFar) {
  Matrix4x4 m = MatrixPerspectiveFovLH(fFov, fAspect, fNear, fFar);
  // Looking down -z: the depth terms turn round.
  At(m, 2, 2) = fFar / (fNear - fFar);
  At(m, 3, 2) = (fNear * fFar) / (fNear - fFar);
  At(m, 2, 3) = -1;
  return m;
}

// Takes h in degrees. With s = 0 every output channel gets the same weighted grey, scaled by v;
// with h = 0 and s = v = 1 the weights are the identity to within 0.001. Row and column 3 stay
// zero, so a fourth component comes out as 0.
Matrix4x4 QvBaseFunc::GenerateYIQColorMatrix(float h, float s, float v) {
  const float theta = h * 3.1415927f / 180;
  const float U = v * s * std::cos(theta);
  const float W = v * s * std::sin(theta);
  // Rows are input channels, columns output channels.
  const float weights[3][3] = {
      {0.299f * v + 0.701f * U + 0.168f * W, 0.299f * v - 0.299f * U - 0.328f * W,
       0.299f * v - 0.300f * U + 1.250f * W},
      {0.587f * v - 0.587f * U + 0.330f * W, 0.587f * v + 0.413f * U + 0.035f * W,
       0.587f * v - 0.588f * U - 1.050f * W},
      {0.114f * v - 0.114f * U - 0.497f * W, 0.114f * v - 0.114f * U + 0.292f * W,
       0.114f * v + 0.886f * U - 0.203f * W},
  };
  Matrix4x4 m(0);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) At(m, r, c) = weights[r][c];
  }
  return m;
}

}  // namespace ormo::core
