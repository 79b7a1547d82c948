// What the list widgets' two axes differ by, in one place: a vertical list lays lines out along y and
// measures them by the grid's cell height, a horizontal one along x by the cell width. Both list families
// take their measuring of lines (spacing, items per line, line size), their moves along the data and
// their grid check from here. Main thread only.
#pragma once

#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

enum class ListAxis { Horizontal = 0, Vertical = 1 };

// The content's line layout, measured once: the spacing between lines and the items per line.
struct LineMeasure {
  float spacing = -1;  // negative until measured
  int constraintCount = 0;
  engine::Handle<engine::GridLayout> grid;

  // Measures on first use. `warning` is logged when the grid's constraint is flexible.
  void Measure(engine::RectTransform* content, ListAxis axis, bool negateHorizontal, const char* warning);
  // Spacing plus the grid's cell along the axis, or plus the item's preferred size without a grid.
  float LineSize(engine::RectTransform* content, ListAxis axis, bool negateHorizontal,
                 engine::SceneObject* item) const;
};

// The axis's component of a vector.
inline float AxisOf(const Vector2& v, ListAxis axis) { return axis == ListAxis::Vertical ? v.y : v.x; }
inline int AxisIndex(ListAxis axis) { return axis == ListAxis::Vertical ? 1 : 0; }
// A move of the content by `value` towards the end of the data: up for a vertical list, left for a
// horizontal one.
inline Vector2 AlongVector(float value, ListAxis axis) {
  return axis == ListAxis::Vertical ? Vector2(0, value) : Vector2(-value, 0);
}

// An extent along the list, measured from its first item towards its last: x for a horizontal list, -y
// for a vertical one, so that "start" and "end" mean the same on both axes.
struct ListSpan {
  float start = 0, end = 0;
};
inline ListSpan SpanOf(const Bounds& bounds, ListAxis axis) {
  if (axis == ListAxis::Vertical) return {-bounds.max().y, -bounds.min().y};
  return {bounds.min().x, bounds.max().x};
}

// The grid that a list of this axis needs: a fixed column count across a vertical list, a fixed row count
// across a horizontal one. Logs `error` when the content's grid is constrained otherwise.
void CheckGridConstraint(engine::RectTransform* content, ListAxis axis, const char* error);

}  // namespace ormo::ui
