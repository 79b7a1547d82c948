// RectTransform: the Transform of UI objects, a rectangle placed relative to its parent's rectangle.
//
// Each edge is anchored at a fraction of the parent's rectangle (anchorMin, anchorMax); the rectangle is the
// anchored area widened by sizeDelta and moved by anchoredPosition, and the pivot (a fraction of the
// rectangle) is the point that the local position names. The rectangle is in the object's own space with the
// pivot at the origin. A parent that is a plain Transform counts as a rectangle of size zero at its origin.
//
// anchoredPosition is stored and the local position kept in step with it: setting the local position, or
// moving the object to another parent keeping its world position, changes anchoredPosition; moving it to
// another parent keeping the local values keeps anchoredPosition; a change of the parent's rectangle moves
// the children so that their anchoredPosition stays. Whoever changes a rectangle hears it through
// UIComponent::OnRectSizeChanged on the object and every descendant whose rectangle changed.
//
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/transform.h"

namespace ormo::engine {

class Camera;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  const Vector2& anchorMin() const { return anchor_min_; }
  void SetAnchorMin(const Vector2& value);
  const Vector2& anchorMax() const { return anchor_max_; }
  void SetAnchorMax(const Vector2& value);
  const Vector2& anchoredPosition() const { return anchored_position_; }
  void SetAnchoredPosition(const Vector2& value);
  Vector3 anchoredPositionAndZ() const { return {anchored_position_, localPosition().z}; }
  void SetAnchoredPositionAndZ(const Vector3& value);
  const Vector2& sizeDelta() const { return size_delta_; }
  void SetSizeDelta(const Vector2& value);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& value);
  // The lower left and upper right corners relative to the anchors.
  Vector2 offsetMin() const { return anchored_position_ - size_delta_ * pivot_; }
  void SetOffsetMin(const Vector2& value);
  Vector2 offsetMax() const { return anchored_position_ + size_delta_ * (Vector2(1) - pivot_); }
  void SetOffsetMax(const Vector2& value);

  // In the object's own space: the pivot is the origin.
  Rect rect() const;
  // Lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  std::vector<Vector3> GetWorldCornersList() const;

  // Sets the size along an axis, keeping the anchors: sizeDelta takes up what the anchors do not give.
  void SetSizeAlong(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, `inset` from it and `size` long.
  void PlaceAtParentEdge(Edge edge, float inset, float size);

  // The parent's rectangle in the parent's space; size zero for a parent that is no RectTransform.
  Rect parentRect() const;

  // Sets several of the placement values at once and tells the listeners once.
  void SetPlacement(const Vector2& anchor_min, const Vector2& anchor_max, const Vector2& anchored_position,
                    const Vector2& size_delta, const Vector2& pivot);

  static void Describe(auto& type) {
    type.Named("RectTransform");
    type.Base(of<Transform>);
    type.Saved("anchorMin", &RectTransform::anchor_min_);
    type.Saved("anchorMax", &RectTransform::anchor_max_);
    type.Saved("anchoredPosition", &RectTransform::anchored_position_);
    type.Saved("sizeDelta", &RectTransform::size_delta_);
    type.Saved("pivot", &RectTransform::pivot_);
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    type.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    type.Property("anchoredPositionAndZ", &RectTransform::anchoredPositionAndZ,
                  &RectTransform::SetAnchoredPositionAndZ);
    type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    type.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    type.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
    type.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
    type.Property("rect", &RectTransform::rect);
    type.Method("GetWorldCorners", &RectTransform::GetWorldCornersList);
    type.Method("SetSizeAlong", &RectTransform::SetSizeAlong);
    type.Method("PlaceAtParentEdge", &RectTransform::PlaceAtParentEdge);
    type.Enum("Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    type.Enum("Edge",
              {{"Left", Edge::Left}, {"Right", Edge::Right}, {"Top", Edge::Top}, {"Bottom", Edge::Bottom}});
  }

 protected:
  void OnLocalPoseSet() override;
  void OnWorldPoseChanged() override;
  void OnParentChanged(Transform* old_parent, bool world_position_stays) override;
  void OnChildrenChanged() override;
  void OnFieldsLoaded() override;

 private:
  // Runs `change` on this rectangle's values, then moves this transform and its descendants so that their
  // anchored positions hold, and tells those whose rectangles changed.
  template <class Change>
  void ChangeRect(Change change);
  // The point of the parent's rectangle from which anchoredPosition counts.
  Vector2 AnchorReference() const;
  void KeepAnchoredPosition();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 anchored_position_{0, 0};
  Vector2 size_delta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
};

// Conversions between screen points and rectangles. A null camera means screen space equals world space
// (canvases drawn over the screen).
class RectPoints {
 public:
  // The point of the rectangle's plane under the screen point, in the rectangle's own space. False when the
  // ray misses the plane.
  static bool ScreenToLocal(const RectTransform& rect, const Vector2& screen_point, const Camera* camera,
                            Vector2& local_point);
  static bool ScreenToWorldOnRect(const RectTransform& rect, const Vector2& screen_point,
                                  const Camera* camera, Vector3& world_point);
  static bool ContainsScreenPoint(const RectTransform& rect, const Vector2& screen_point,
                                  const Camera* camera);
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world_point);
  // The bounds of `child` and its descendants' rectangles in `root`'s space.
  static Bounds BoundsRelativeTo(const Transform& root, const Transform& child);

  static bool LocalPoint(RectTransform* rect, const Vector2& screen_point, Camera* camera, Vector2& out) {
    return rect && ScreenToLocal(*rect, screen_point, camera, out);
  }
  static bool Contains(RectTransform* rect, const Vector2& screen_point, Camera* camera) {
    return rect && ContainsScreenPoint(*rect, screen_point, camera);
  }
  static Vector2 ToScreen(Camera* camera, const Vector3& world_point) {
    return WorldToScreenPoint(camera, world_point);
  }

  static void Describe(auto& type) {
    type.Named("RectPoints");
    type.Static("ScreenToLocal", &RectPoints::LocalPoint);
    type.Static("ContainsScreenPoint", &RectPoints::Contains);
    type.Static("WorldToScreenPoint", &RectPoints::ToScreen);
  }
};

}  // namespace ormo::engine
