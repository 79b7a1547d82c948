// Flat colliders for hit tests in the plane of a UI element or sprite: a box and a polygon in the object's
// own x-y plane, moved by `offset`. They take part in no physics; OverlapPoint answers whether a world point
// (its x and y, taken into the object's space) lies inside. Main thread only.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class FlatCollider : public Component {
 public:
  Vector2 offset{0};

  // The world point's x and y, in the object's space, inside the shape.
  bool OverlapPoint(const Vector2& world_point) const;

  static void Describe(auto& type) {
    type.Named("FlatCollider");
    type.Base(of<Component>);
    type.Saved(
        "offset", &FlatCollider::offset,
        Says("how far the shape sits from the object's origin in its own x-y plane, as content stores it"));
    type.Field("offset", &FlatCollider::offset,
               Says("how far the shape sits from the object's origin in its own x-y plane"));
    type.Method("OverlapPoint", &FlatCollider::OverlapPoint,
                Says("point",
                     "true when the world point (its x and y, taken into the object's space) lies inside the "
                     "shape; these colliders take part in no physics"));
  }

 protected:
  virtual bool ContainsLocal(const Vector2& point) const = 0;
};

class FlatBoxCollider : public FlatCollider {
 public:
  Vector2 size{1, 1};

  static void Describe(auto& type) {
    type.Named("FlatBoxCollider");
    type.Base(of<FlatCollider>);
    type.Saved("size", &FlatBoxCollider::size, Says("the box's width and height, as content stores it"));
    type.Field("size", &FlatBoxCollider::size,
               Says("the box's width and height in the object's space, (1, 1) unless set"));
  }

 protected:
  bool ContainsLocal(const Vector2& point) const override;
};

class FlatPolygonCollider : public FlatCollider {
 public:
  std::vector<Vector2> points;  // one closed outline, in order

  static void Describe(auto& type) {
    type.Named("FlatPolygonCollider");
    type.Base(of<FlatCollider>);
    type.Saved("points", &FlatPolygonCollider::points,
               Says("the outline's corners in order, as content stores them"));
    type.Field("points", &FlatPolygonCollider::points,
               Says("the outline's corners in the object's space, in order, closing back to the first"));
  }

 protected:
  bool ContainsLocal(const Vector2& point) const override;
};

}  // namespace ormo::engine
