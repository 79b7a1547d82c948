// Rectangles, boxes and rays.
#pragma once

#include "engine/describe/member_text.h"
#include "engine/math/math.h"

namespace ormo {

// (x, y) is the corner with the lowest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Takes the corners as given, without sorting them: a max below min gives a negative width or
  // height.
  static Rect MinMax(const Vector2& min, const Vector2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return min() + size() * 0.5f; }
  // Half-open, so that a point on the edge shared by two adjoining rectangles belongs to one of
  // them. From (0, 0) with size 10 x 10, (0, 0) is inside and (10, 5) is not.
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Strict comparisons, so rectangles that merely touch do not overlap: one ending at x = 10 and
  // one starting there fail on 10 < 10.
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
  }

  bool operator==(const Rect&) const = default;

  // An aggregate has no constructor whose address could be taken, so Describe passes this function
  // instead.
  static Rect Make(float x, float y, float width, float height) { return {x, y, width, height}; }
  // Lists the members for whatever object is passed in, which needs only the calls used here. For
  // a constructor or method, Says takes the parameter names first and then the description; for
  // fields and properties, the description alone.
  static void Describe(auto& type) {
    using engine::Says;
    type.Named("Rect");
    type.Constructor(
        &Rect::Make,
        Says("x, y, width, height", "makes a rectangle whose corner with the lowest coordinates is (x, y)"));
    type.Field("x", &Rect::x, Says("the left edge (the lowest x)"));
    type.Field("y", &Rect::y, Says("the bottom edge (the lowest y)"));
    type.Field("width", &Rect::width, Says("the width"));
    type.Field("height", &Rect::height, Says("the height"));
    type.Property("center", &Rect::center, Says("the middle point"));
    type.Property("size", &Rect::size, Says("width and height as a Vector2"));
    type.Property("min", &Rect::min, Says("the corner with the lowest coordinates"));
    type.Property("max", &Rect::max, Says("the corner with the highest coordinates"));
    type.Method(
        "Contains", &Rect::Contains,
        Says("point", "true when the point lies inside: the lower edges count, the upper ones do not"));
    type.Method("Overlaps", &Rect::Overlaps, Says("other", "true when the two rectangles share some area"));
  }
};

// A box along the axes.
struct Bounds {
  // The box is held as its middle and full size; min, max and extents are worked out from these at
  // each call.
  Vector3 center;
  Vector3 size;

  static Bounds MinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  // Compares the distance from the centre with half the size on each axis. Points on any face
  // count, unlike the upper edges of a Rect.
  bool Contains(const Vector3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents()));
  }
  // Goes through the corners, so the centre moves as well as the size: on an axis with centre 0
  // and size 2, the point 3 turns -1..1 into -1..3, which is centre 1 and size 4.
  void Encapsulate(const Vector3& p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }

  static Bounds Make(const Vector3& center, const Vector3& size) { return {center, size}; }
  static void Describe(auto& type) {
    using engine::Says;
    type.Named("Bounds");
    type.Constructor(&Bounds::Make, Says("center, size", "makes a box along the axes"));
    type.Field("center", &Bounds::center, Says("the box's middle point"));
    type.Field("size", &Bounds::size, Says("the box's full size along each axis"));
    type.Property("extents", &Bounds::extents, Says("half the size"));
    type.Property("min", &Bounds::min, Says("the corner with the lowest coordinates"));
    type.Property("max", &Bounds::max, Says("the corner with the highest coordinates"));
    type.Method("Contains", &Bounds::Contains,
                Says("point", "true when the point lies inside or on the box"));
    type.Method("Encapsulate", &Bounds::Encapsulate,
                Says("point", "grows this box just enough to hold the point"));
  }

  // The smallest box along the axes that holds this one after `matrix` has moved it.
  Bounds Transformed(const Matrix4x4& matrix) const {
    // Column i says where the box's axis i goes, and its absolute values say how far that axis
    // reaches along each axis of the result. Summed over the three, they give the full size: a
    // cube of size 2 turned 45 degrees about z becomes about 2.83 x 2.83 x 2. Translation sits in
    // column 3 and does not affect the size.
    const glm::mat3 reach(glm::abs(Vector3(matrix[0])), glm::abs(Vector3(matrix[1])),
                          glm::abs(Vector3(matrix[2])));
    return {MultiplyPoint(matrix, center), reach * size};
  }

  bool operator==(const Bounds&) const = default;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;

  // The stored direction may have any length, as it is normalized here at each call: from the
  // origin along (0, 0, 2), distance 5 gives (0, 0, 5). A negative distance lies behind the
  // origin.
  Vector3 GetPoint(float distance) const { return origin + Normalize(direction) * distance; }

  static Ray Make(const Vector3& origin, const Vector3& direction) { return {origin, direction}; }
  static void Describe(auto& type) {
    using engine::Says;
    type.Named("Ray");
    type.Constructor(&Ray::Make, Says("origin, direction", "makes a ray"));
    type.Field("origin", &Ray::origin, Says("where the ray starts"));
    type.Field("direction", &Ray::direction, Says("which way it points"));
    type.Method("GetPoint", &Ray::GetPoint,
                Says("distance", "the point that far along the ray, its direction taken as length 1"));
  }
};

}  // namespace ormo
