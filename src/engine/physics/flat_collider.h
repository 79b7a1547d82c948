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
    type.Saved("offset", &FlatCollider::offset);
    type.Field("offset", &FlatCollider::offset);
    type.Method("OverlapPoint", &FlatCollider::OverlapPoint);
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
    type.Saved("size", &FlatBoxCollider::size);
    type.Field("size", &FlatBoxCollider::size);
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
    type.Saved("points", &FlatPolygonCollider::points);
    type.Field("points", &FlatPolygonCollider::points);
  }

 protected:
  bool ContainsLocal(const Vector2& point) const override;
};

}  // namespace ormo::engine
