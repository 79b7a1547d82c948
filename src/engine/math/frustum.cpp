#include "engine/math/frustum.h"

#include <cmath>

namespace ormo::engine {
namespace {

Plane FromRow(const Vector4& row) {
  const Vector3 normal(row);
  const float length = glm::length(normal);
  if (!(length > 0) || !std::isfinite(length)) return {Vector3(0), 0};
  return {normal / length, row.w / length};
}

}  // namespace

void FrustumPlanes(const Matrix4x4& viewProjection, std::array<Plane, 6>& out) {
  // GLM is column-major: row i of the matrix is (m[0][i], m[1][i], m[2][i], m[3][i]).
  const auto row = [&](int i) {
    return Vector4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
  };
  const Vector4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    const Vector4 r = row(axis);
    out[size_t(axis * 2)] = FromRow(w + r);      // -w <= x (left, bottom, near)
    out[size_t(axis * 2 + 1)] = FromRow(w - r);  // x <= w (right, top, far)
  }
}

std::array<Plane, 6> FrustumPlanes(const Matrix4x4& viewProjection) {
  std::array<Plane, 6> planes;
  FrustumPlanes(viewProjection, planes);
  return planes;
}

bool BoundsInFrustum(const std::array<Plane, 6>& planes, const Bounds& box) {
  const Vector3 extents = box.extents();
  for (const Plane& plane : planes) {
    // The distance of the box's corner furthest along the normal.
    const float reach = glm::dot(glm::abs(plane.normal), extents);
    if (plane.DistanceTo(box.center) + reach < 0) return false;
  }
  return true;
}

}  // namespace ormo::engine
