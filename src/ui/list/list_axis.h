// What the list widgets' two axes differ by, in one place: a vertical list lays lines out along y and
// measures them by the grid's cell height, a horizontal one along x by the cell width. Both list families
// take their measuring of lines (spacing, items per line, line size) from here. Main thread only.
#pragma once

#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace ormo::ui {

enum class ListAxis { Horizontal = 0, Vertical = 1 };

// The content's line layout, measured once: the spacing between lines and the items per line.
struct LineMeasure {
  float spacing = -1;  // negative until measured
  int constraintCount = 0;
  engine::Handle<engine::GridLayoutGroup> grid;

  // Measures on first use. `warning` is logged when the grid's constraint is flexible.
  void Measure(engine::RectTransform* content, ListAxis axis, bool negateHorizontal, const char* warning);
  // Spacing plus the grid's cell along the axis, or plus the item's preferred size without a grid.
  float LineSize(engine::RectTransform* content, ListAxis axis, bool negateHorizontal,
                 engine::SceneObject* item) const;
};

// The axis's component of a vector.
inline float AxisOf(const Vector2& v, ListAxis axis) { return axis == ListAxis::Vertical ? v.y : v.x; }
inline int AxisIndex(ListAxis axis) { return axis == ListAxis::Vertical ? 1 : 0; }

}  // namespace ormo::ui
