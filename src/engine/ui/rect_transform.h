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
    type.Saved(
        "anchorMin", &RectTransform::anchor_min_,
        Says("where the lower left corner is anchored in the parent's rectangle, as content stores it"));
    type.Saved(
        "anchorMax", &RectTransform::anchor_max_,
        Says("where the upper right corner is anchored in the parent's rectangle, as content stores it"));
    type.Saved("anchoredPosition", &RectTransform::anchored_position_,
               Says("the pivot's offset from the anchors, as content stores it"));
    type.Saved("sizeDelta", &RectTransform::size_delta_,
               Says("how much larger the rectangle is than the anchored area, as content stores it"));
    type.Saved("pivot", &RectTransform::pivot_,
               Says("the point of the rectangle that its position names, as content stores it"));
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin,
                  Says("where the lower left corner is anchored, in fractions of the parent's rectangle"));
    type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax,
                  Says("where the upper right corner is anchored, in fractions of the parent's rectangle; "
                       "equal anchors give a fixed size"));
    type.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition,
                  Says("the pivot's offset from the anchors' reference point, in canvas units"));
    type.Property("anchoredPositionAndZ", &RectTransform::anchoredPositionAndZ,
                  &RectTransform::SetAnchoredPositionAndZ, Says("anchoredPosition with the local z"));
    type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta,
                  Says("how much larger the rectangle is than the area between its anchors (its size, when "
                       "the anchors meet)"));
    type.Property(
        "pivot", &RectTransform::pivot, &RectTransform::SetPivot,
        Says("the point the rectangle turns and scales about, in fractions of it: (0.5, 0.5) is its middle"));
    type.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin,
                  Says("the lower left corner's offset from anchorMin"));
    type.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax,
                  Says("the upper right corner's offset from anchorMax"));
    type.Property("rect", &RectTransform::rect,
                  Says("the rectangle in the object's own space, the pivot at the origin"));
    type.Method(
        "GetWorldCorners", &RectTransform::GetWorldCornersList,
        Says("",
             "the rectangle's four corners in the world: lower left, upper left, upper right, lower right"));
    type.Method("SetSizeAlong", &RectTransform::SetSizeAlong,
                Says("axis, size",
                     "makes the rectangle size long along axis (Axis.Horizontal or Axis.Vertical), keeping "
                     "its anchors"));
    type.Method("PlaceAtParentEdge", &RectTransform::PlaceAtParentEdge,
                Says("edge, inset, size",
                     "anchors the rectangle to that edge of the parent (Edge.Left, Right, Top or Bottom), "
                     "inset from it and size long"));
    type.Enum("Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}},
              Says("the axes SetSizeAlong takes"));
    type.Enum("Edge",
              {{"Left", Edge::Left}, {"Right", Edge::Right}, {"Top", Edge::Top}, {"Bottom", Edge::Bottom}},
              Says("the parent's edges PlaceAtParentEdge takes"));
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
    type.Static(
        "ScreenToLocal", &RectPoints::LocalPoint,
        Says("rect, screenPoint, camera, point",
             "fills the Vector2 point with the point of the rectangle's plane under the screen point, in the "
             "rectangle's own space, and answers true; false when the ray misses the plane; camera nil for a "
             "canvas over the screen"));
    type.Static("ContainsScreenPoint", &RectPoints::Contains,
                Says("rect, screenPoint, camera",
                     "true when the screen point falls inside the rectangle; camera nil for a canvas over "
                     "the screen"));
    type.Static("WorldToScreenPoint", &RectPoints::ToScreen,
                Says("camera, worldPoint",
                     "the world point in screen pixels seen by camera; with nil, the point's own x and y"));
  }
};

}  // namespace ormo::engine
