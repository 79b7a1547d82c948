// The six planes that bound what a camera sees, and the test of a box against them. A plane is
// (normal, distance) with the normal pointing into the view volume: a point p lies inside when
// dot(normal, p) + distance >= 0. Plain values; any thread.
#pragma once

#include <array>

#include "engine/math/geometry.h"

namespace ormo::engine {

struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;

  float DistanceTo(const Vector3& point) const { return glm::dot(normal, point) + distance; }
};

// Left, right, bottom, top, near, far, from a projection times a world-to-camera matrix (clip space
// -w..w on every axis). Normals are of unit length; a degenerate matrix gives zero normals.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& viewProjection);
void FrustumPlanes(const Matrix4x4& viewProjection, std::array<Plane, 6>& out);

// Whether the box touches the volume: false only when it lies wholly outside one of the planes.
bool BoundsInFrustum(const std::array<Plane, 6>& planes, const Bounds& box);

}  // namespace ormo::engine
