/*
 * Turns lists of points into camera-facing triangles for trails and lines. TrailRenderer drops and
 * adds points in LateUpdate, while LineRenderer keeps those its owner sets. For a given camera,
 * Build hands Ribbon world positions with a width and colour for each point, and Emit makes the
 * vertices and uploads them. Each renderer has one Ribbon, whose mesh the next successful Build
 * overwrites, so a returned mesh suits one camera only until then.
 */
#include "engine/effects/trail_renderer.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {
// A line holds this many points at most: scripts set the count.
constexpr int kMaxLinePoints = 1 << 16;
}  // namespace

// Two vertices a point, across the path and across the line of sight, so that the ribbon faces the eye.
void Ribbon::Emit(const std::vector<Vector3>& points, bool loop, const Vector3& eye) {
  vertices_.clear();
  indices_.clear();
  const size_t count = points.size();
  // Leaving the indices empty makes Build return null instead of the previous mesh.
  if (count < 2) return;
  float along = 0;
  for (size_t i = 0; i < count; ++i) {
    const Vector3& here = points[i];
    // An open ribbon's ends stand in for their own missing neighbour, so their direction comes
    // from the one segment they have.
    const Vector3 before = i > 0 ? points[i - 1] : loop ? points[count - 1] : here;
    const Vector3 after = i + 1 < count ? points[i + 1] : loop ? points[0] : here;
    Vector3 side = glm::cross(after - before, eye - here);
    const float length = glm::length(side);
    // Coincident neighbours, or a path pointing straight at the eye, give no usable cross product,
    // hence the fixed direction.
    side = length > 1e-6f ? side / length : kRight;
    if (i > 0) along += glm::distance(points[i - 1], here);
    const float half = widths_[i] * 0.5f;
    // Follows the point's index, not distance: of 5 points, point 2 gets 0.5 however they are
    // spaced. The distance goes into uv1.
    const float u = count > 1 ? float(i) / float(count - 1) : 0;
    for (int edge = 0; edge < 2; ++edge) {
      GpuVertex& vertex = vertices_.emplace_back();
      vertex.position = here + side * (edge ? half : -half);
      vertex.normal = Normalize(eye - here);
      vertex.color = colors_[i];
      vertex.uv0 = {u, float(edge)};
      vertex.uv1 = {along, float(edge)};
    }
  }
  const size_t segments = loop ? count : count - 1;
  for (size_t i = 0; i < segments; ++i) {
    // The remainder wraps the closing segment: with 3 looped points, segment 2 joins vertices 4
    // and 5 to 0 and 1.
    const auto a = uint32_t(2 * i), b = uint32_t(2 * ((i + 1) % count));
    indices_.insert(indices_.end(), {a, a + 1, b + 1, b + 1, b, a});
  }
  if (!mesh_) mesh_ = std::make_unique<GpuMesh>();
  mesh_->Upload(vertices_, indices_);
}

Bounds Ribbon::BoundsOf(const std::vector<Vector3>& points, float half_width) const {
  if (points.empty()) return {};
  Bounds box{points[0], Vector3(0)};
  for (const Vector3& point : points) box.Encapsulate(point);
  box.size += Vector3(half_width * 2);
  return box;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[index].position : Vector3(0);
}

// Points kept from before would be joined to the object's new place by one long segment.
void TrailRenderer::OnEnable() {
  points_.clear();
  Renderer::OnEnable();
}

Bounds TrailRenderer::bounds() const {
  Bounds box{transform().position(), Vector3(0)};
  for (const Point& point : points_) box.Encapsulate(point.position);
  box.size += Vector3(std::max(startWidth, endWidth));
  return box;
}

Renderer::Geometry TrailRenderer::Build(const Camera& camera) {
  positions_.clear();
  for (const Point& point : points_) positions_.push_back(point.position);
  const double now = Time::time();
  // With time 5, a point born 2 seconds ago has age 0.4, so widths from 1 to 0 give 0.6 there.
  const auto age = [&](size_t i) { return time > 0 ? Clamp01(float((now - points_[i].born) / time)) : 1.f; };
  const GpuMesh* mesh = ribbon_.Build(
      positions_, false, camera.transform().position(),
      [&](size_t i) { return Lerp(startWidth, endWidth, age(i)); },
      [&](size_t i) { return Lerp(startColor, endColor, age(i)); });
  return {mesh, Matrix4x4(1), {}};
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  // Runs before the emitting test so that a stopped trail still runs out.
  std::erase_if(points_, [&](const Point& point) { return now - point.born >= time; });
  if (!emitting) return;
  const Vector3 here = transform().position();
  // A NaN point would fail the distance test below, blocking new points until it expired.
  if (!IsFinite(here)) return;
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void LineRenderer::SetPositionCount(int count) {
  // Clamping comes before the cast, since a negative count would turn into a huge size; -3 gives
  // 0.
  positions_.resize(static_cast<std::size_t>(Clamp(static_cast<float>(count), 0, kMaxLinePoints)),
                    Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < positionCount()) positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3(0);
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return {transform().position(), Vector3(0)};
  const Matrix4x4 place = useWorldSpace ? Matrix4x4(1) : transform().localToWorldMatrix();
  Bounds box{MultiplyPoint(place, positions_[0]), Vector3(0)};
  for (const Vector3& point : positions_) box.Encapsulate(MultiplyPoint(place, point));
  box.size += Vector3(std::max(startWidth, endWidth));
  return box;
}

Renderer::Geometry LineRenderer::Build(const Camera& camera) {
  const Matrix4x4 place = useWorldSpace ? Matrix4x4(1) : transform().localToWorldMatrix();
  world_.resize(positions_.size());
  for (size_t i = 0; i < positions_.size(); ++i) world_[i] = MultiplyPoint(place, positions_[i]);
  // At least 1, so a single point does not divide by zero.
  const float last = float(std::max<size_t>(positions_.size(), 2) - 1);
  const GpuMesh* mesh = ribbon_.Build(
      world_, loop, camera.transform().position(),
      [&](size_t i) { return Lerp(startWidth, endWidth, float(i) / last); },
      [&](size_t i) { return Lerp(startColor, endColor, float(i) / last); });
  return {mesh, Matrix4x4(1), {}};
}

}  // namespace ormo::engine
