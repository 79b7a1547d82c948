// Trails and lines: the geometry that the renderers draw as ribbons. A trail leaves a point behind its
// object whenever it has moved far enough and forgets each point after its time; a line joins the points
// that its owner sets.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class TrailRenderer final : public Component {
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

  static void Describe(auto& type) {
    type.Named("TrailRenderer");
    type.Base(of<Component>);
    type.Saved("time", &TrailRenderer::time);
    type.Saved("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Saved("startWidth", &TrailRenderer::startWidth);
    type.Saved("endWidth", &TrailRenderer::endWidth);
    type.Saved("startColor", &TrailRenderer::startColor);
    type.Saved("endColor", &TrailRenderer::endColor);
    type.Saved("emitting", &TrailRenderer::emitting);
    type.Field("time", &TrailRenderer::time);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Property("positionCount", &TrailRenderer::positionCount);
    type.Method("Clear", &TrailRenderer::Clear);
    type.Method("GetPosition", &TrailRenderer::GetPosition);
  }

 private:
  struct Point {
    Vector3 position;
    double born;  // game time
  };
  std::vector<Point> points_;
};

class LineRenderer final : public Component {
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

  static void Describe(auto& type) {
    type.Named("LineRenderer");
    type.Base(of<Component>);
    type.Saved("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Saved("loop", &LineRenderer::loop);
    type.Saved("startWidth", &LineRenderer::startWidth);
    type.Saved("endWidth", &LineRenderer::endWidth);
    type.Saved("startColor", &LineRenderer::startColor);
    type.Saved("endColor", &LineRenderer::endColor);
    type.Saved("positions", &LineRenderer::positions_);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
    type.Method("SetPosition", &LineRenderer::SetPosition);
    type.Method("GetPosition", &LineRenderer::GetPosition);
  }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace ormo::engine
