// Flat colliders for hit tests in the plane of a UI element or sprite: a box and a polygon in the object's
// own x-y plane, moved by `offset`. They take part in no physics; OverlapPoint answers whether a world point
// (its x and y, taken into the object's space) lies inside. Main thread only.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace ormo::engine {

class Collider2D : public Component {
 public:
  Vector2 offset{0};

  // The world point's x and y, in the object's space, inside the shape.
  bool OverlapPoint(const Vector2& world_point) const;

  static void Describe(auto& type) {
    type.Named("Collider2D");
    type.Base(of<Component>);
    type.Saved("offset", &Collider2D::offset);
    type.Field("offset", &Collider2D::offset);
    type.Method("OverlapPoint", &Collider2D::OverlapPoint);
  }

 protected:
  virtual bool ContainsLocal(const Vector2& point) const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  static void Describe(auto& type) {
    type.Named("BoxCollider2D");
    type.Base(of<Collider2D>);
    type.Saved("size", &BoxCollider2D::size);
    type.Field("size", &BoxCollider2D::size);
  }

 protected:
  bool ContainsLocal(const Vector2& point) const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;  // one closed outline, in order

  static void Describe(auto& type) {
    type.Named("PolygonCollider2D");
    type.Base(of<Collider2D>);
    type.Saved("points", &PolygonCollider2D::points);
    type.Field("points", &PolygonCollider2D::points);
  }

 protected:
  bool ContainsLocal(const Vector2& point) const override;
};

}  // namespace ormo::engine
