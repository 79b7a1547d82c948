#include "engine/effects/trail_renderer.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {
// A line holds this many points at most: scripts set the count.
constexpr int kMaxLinePoints = 1 << 16;
}  // namespace

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index].position : Vector3(0);
}

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  std::erase_if(points_, [&](const Point& point) { return now - point.born >= time; });
  if (!emitting) return;
  const Vector3 here = transform().position();
  if (!IsFinite(here)) return;
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<std::size_t>(Clamp(static_cast<float>(count), 0, kMaxLinePoints)),
                    Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < positionCount()) positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3(0);
}

}  // namespace ormo::engine
