// Trails and lines: renderers that draw ribbons facing the camera, with their material. A trail leaves a
// point behind its object whenever it has moved far enough and forgets each point after its time, its
// width and colour going from the start values at the newest point to the end values at the oldest; a
// line joins the points that its owner sets, from start to end.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/gpu/gpu_mesh.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/renderer.h"

namespace ormo::engine {

// The ribbon's geometry, rebuilt for each camera that draws it; its storage is kept.
class Ribbon {
 public:
  // Point i of `points` has width `widths(i)` and colour `colors(i)`; `loop` joins the last to the first.
  // Empty when there are fewer than two points or no graphics context is current.
  template <class Width, class Tint>
  const GpuMesh* Build(const std::vector<Vector3>& points, bool loop, const Vector3& eye, Width widths,
                       Tint colors);
  Bounds BoundsOf(const std::vector<Vector3>& points, float half_width) const;

 private:
  void Emit(const std::vector<Vector3>& points, bool loop, const Vector3& eye);
  std::vector<float> widths_;
  std::vector<ByteColor> colors_;
  std::vector<GpuVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<GpuMesh> mesh_;
};

template <class Width, class Tint>
const GpuMesh* Ribbon::Build(const std::vector<Vector3>& points, bool loop, const Vector3& eye, Width widths,
                             Tint colors) {
  widths_.resize(points.size());
  colors_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    widths_[i] = widths(i);
    colors_[i] = ByteColor::From(colors(i));
  }
  Emit(points, loop, eye);
  return indices_.empty() ? nullptr : mesh_.get();
}

class TrailRenderer final : public Renderer {
 public:
  float time = 5;  // seconds a point lasts
  float minVertexDistance = 0.1f;
  float startWidth = 1;
  float endWidth = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool emitting = true;

  // Forgets every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; the origin when out of range.
  Vector3 GetPosition(int index) const;

  void OnEnable() override;
  void LateUpdate() override;
  Bounds bounds() const override;
  Geometry Build(const Camera& camera) override;

  static void Describe(auto& type) {
    type.Named("TrailRenderer");
    type.Base(of<Renderer>);
    type.Saved("time", &TrailRenderer::time,
               Says("seconds a point of the trail lasts, as content stores it"));
    type.Saved("minVertexDistance", &TrailRenderer::minVertexDistance,
               Says("how far the object moves before the trail leaves a new point, as content stores it"));
    type.Saved("startWidth", &TrailRenderer::startWidth,
               Says("the width at the newest point, as content stores it"));
    type.Saved("endWidth", &TrailRenderer::endWidth,
               Says("the width at the oldest point, as content stores it"));
    type.Saved("startColor", &TrailRenderer::startColor,
               Says("the colour at the newest point, as content stores it"));
    type.Saved("endColor", &TrailRenderer::endColor,
               Says("the colour at the oldest point, as content stores it"));
    type.Saved("emitting", &TrailRenderer::emitting,
               Says("whether the trail leaves new points, as content stores it"));
    type.Field("time", &TrailRenderer::time, Says("seconds a point of the trail lasts, 5 unless set"));
    type.Field("emitting", &TrailRenderer::emitting,
               Says("whether the trail leaves new points as its object moves; the points it has keep fading "
                    "either way"));
    type.Property("positionCount", &TrailRenderer::positionCount, Says("how many points the trail has now"));
    type.Method("Clear", &TrailRenderer::Clear, Says("", "forgets every point of the trail"));
    type.Method("GetPosition", &TrailRenderer::GetPosition,
                Says("index",
                     "the trail's point at index, oldest first, counting from 0; the origin for an index out "
                     "of range"));
  }

 private:
  struct Point {
    Vector3 position;
    double born;  // game time
  };
  std::vector<Point> points_;
  std::vector<Vector3> positions_;  // of the points, for the ribbon
  Ribbon ribbon_;
};

class LineRenderer final : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points stand at the origin.
  void SetPositionCount(int count);
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }

  Bounds bounds() const override;
  Geometry Build(const Camera& camera) override;

  static void Describe(auto& type) {
    type.Named("LineRenderer");
    type.Base(of<Renderer>);
    type.Saved("useWorldSpace", &LineRenderer::useWorldSpace,
               Says("whether the points are world positions, as content stores it"));
    type.Saved("loop", &LineRenderer::loop,
               Says("whether the last point joins back to the first, as content stores it"));
    type.Saved("startWidth", &LineRenderer::startWidth,
               Says("the width at the first point, as content stores it"));
    type.Saved("endWidth", &LineRenderer::endWidth,
               Says("the width at the last point, as content stores it"));
    type.Saved("startColor", &LineRenderer::startColor,
               Says("the colour at the first point, as content stores it"));
    type.Saved("endColor", &LineRenderer::endColor,
               Says("the colour at the last point, as content stores it"));
    type.Saved("positions", &LineRenderer::positions_, Says("the line's points, as content gives them"));
    type.Field(
        "useWorldSpace", &LineRenderer::useWorldSpace,
        Says("whether the points are world positions (true, the default) or in the object's own space"));
    type.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount,
                  Says("how many points the line has; new points stand at the origin"));
    type.Method("SetPosition", &LineRenderer::SetPosition,
                Says("index, position",
                     "moves the line's point at index, counting from 0; an index out of range does nothing"));
    type.Method(
        "GetPosition", &LineRenderer::GetPosition,
        Says("index", "the line's point at index, counting from 0; the origin for an index out of range"));
  }

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector3> world_;  // the points in world space, for the ribbon
  Ribbon ribbon_;
};

}  // namespace ormo::engine
