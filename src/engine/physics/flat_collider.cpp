#include "engine/physics/flat_collider.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace ormo::engine {

bool FlatCollider::OverlapPoint(const Vector2& world_point) const {
  const Vector3 local = transform().WorldToLocalPoint(Vector3(world_point, transform().position().z));
  return ContainsLocal(Vector2(local) - offset);
}

bool FlatBoxCollider::ContainsLocal(const Vector2& point) const {
  return std::abs(point.x) <= size.x * 0.5f && std::abs(point.y) <= size.y * 0.5f;
}

// Even-odd rule: a point is inside when a ray from it crosses the outline an odd number of times.
bool FlatPolygonCollider::ContainsLocal(const Vector2& point) const {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2& a = points[i];
    const Vector2& b = points[j];
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace ormo::engine
