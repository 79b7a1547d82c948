/*
 * Measures the children of rows, columns and grids, then places them, one axis at a time. The
 * horizontal measuring step has to run first, because it refills children_, the list that vertical
 * measuring and both placing steps walk. Measuring leaves minimum, preferred and flexible totals
 * per axis in totals_; rows and columns read them back when they divide the group's real size
 * among the children. A grid does not read them when placing and works from the child count, the
 * cell size and the group's rectangle. Both kinds end in SetPlacement, skipped for a child that
 * already has the wanted values.
 */
#include "engine/ui/layout/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace ormo::engine {

// LayoutGroup.

void LayoutGroup::SetDirty() {
  // An inactive group queues nothing; OnEnable comes back here once the group is enabled again.
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnDisable() {
  // Marked while still enabled would find this group as the root; the parent's layout is what changes.
  if (auto* parent = dynamic_cast<RectTransform*>(transform().parent()))
    LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

// Looks at direct children only and keeps their transform order, which is also the order in which
// they are placed.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Starts afresh on each pass, so that a child removed, deactivated or exempted since the last
  // one drops out.
  children_.clear();
  for (Transform* child : transform().children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !rect->sceneObject().activeInHierarchy()) continue;
    bool ignored = false;
    // One active component that asks for exemption is enough; a disabled one has no say.
    for (Component* component : rect->sceneObject().components())
      if (auto* ignorer = dynamic_cast<ILayoutExempt*>(component);
          ignorer && component->isActiveAndEnabled() && ignorer->ignoreLayout())
        ignored = true;
    if (!ignored) children_.push_back(rect);
  }
}

void LayoutGroup::SetAxisSizes(float min, float preferred, float flexible, int axis) {
  totals_[axis] = {min, preferred, flexible};
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // The alignments run row by row through a three by three grid.
  const int anchor = int(child_alignment_);
  // Value 5, for example, gives column 2 and row 1, so the factor is 1 across (right) and 0.5 down
  // (middle).
  const int column = anchor % 3, row = anchor / 3;
  return float(axis == 0 ? column : row) * 0.5f;
}

// The alignment factor decides how much of the unused space goes before the children. With a width
// of 200, paddings of 10 left and 20 right, and 100 required, the surplus is 70, and centred
// children start at 10 + 35 = 45.
float LayoutGroup::GetStartOffset(int axis, float required) const {
  const float with_padding = required + float(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = rectTransform().rect().size()[axis];
  // Negative when the children do not fit. In a width of 100 the same children have a surplus of
  // -30 and start at 10 - 15 = -5, so the overflow is split between both sides.
  const float surplus = available - with_padding;
  return float(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// Keeps the child's present sizeDelta as its size, for groups that do not control sizes on this
// axis.
void LayoutGroup::PlaceChildOnAxis(RectTransform& child, int axis, float position, float scale) const {
  PlaceChildOnAxis(child, axis, position, child.sizeDelta()[axis], scale);
}

void LayoutGroup::PlaceChildOnAxis(RectTransform& child, int axis, float position, float size,
                                   float scale) const {
  // Anchored at the group's upper left corner; positions count right and down from it.
  Vector2 anchor_min = child.anchorMin(), anchor_max = child.anchorMax(), anchored = child.anchoredPosition();
  Vector2 size_delta = child.sizeDelta();
  // Vertical anchors count upward, so the top edge is 1 while the left edge is 0. With both
  // anchors equal on the axis, sizeDelta is the child's size there and no longer depends on the
  // group's.
  anchor_min[axis] = axis == 0 ? 0.f : 1.f;
  anchor_max[axis] = anchor_min[axis];
  size_delta[axis] = size;
  const float pivot = child.pivot()[axis];
  // anchoredPosition locates the pivot, not the edge, so the distance from edge to pivot is added,
  // scaled because the child scales about its pivot. Position 10, size 100, pivot 0.5 and scale 1
  // give 60 across and -60 down.
  anchored[axis] = axis == 0 ? position + size * pivot * scale : -position - size * (1 - pivot) * scale;
  // Comparing first spares an unchanged child a write.
  if (anchor_min != child.anchorMin() || anchor_max != child.anchorMax() ||
      anchored != child.anchoredPosition() || size_delta != child.sizeDelta())
    child.SetPlacement(anchor_min, anchor_max, anchored, size_delta, child.pivot());
}

// Rows and columns.

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call fills children_, which the measuring loop then walks; in the other order it
  // would measure the previous pass's children.
  LayoutGroup::CalculateLayoutInputHorizontal();
  MeasureAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  MeasureAlongAxis(0, true);
}

// Measuring and placing both take their sizes from here, so that they agree. The results are
// unscaled; the callers apply the child's scale.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
  if (!control) {
    // An uncontrolled child is rigid: its current size is both minimum and preferred, so no
    // shortage can shrink it.
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutSizes::GetMinSize(child, axis);
    preferred = LayoutSizes::GetPreferredSize(child, axis);
    flexible = LayoutSizes::GetFlexibleSize(child, axis);
  }
  // Expanding raises the weight to at least 1 and leaves larger weights alone. For an uncontrolled
  // child the slot grows, not the child.
  if (expand) flexible = std::max(flexible, 1.f);
}

// Sums up the group's own needs on one axis, padding included, and stores them for
// PlaceChildrenAlongAxis and for an outer group that asks this one for its size.
void HorizontalOrVerticalLayoutGroup::MeasureAlongAxis(int axis, bool vertical) {
  const float padding = float(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const bool control = axis == 0 ? setChildWidths : setChildHeights;
  const bool use_scale = axis == 0 ? useChildScaleX : useChildScaleY;
  const bool expand = axis == 0 ? expandChildWidths : expandChildHeights;
  float total_min = padding, total_preferred = padding, total_flexible = 0;
  // Across the row (heights of a row, widths of a column) the largest child counts; along it, the sum.
  const bool across = vertical != (axis == 1);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (use_scale) {
      const float scale = child->localScale()[axis];
      min *= scale, preferred *= scale, flexible *= scale;
    }
    if (across) {
      // Padding is added to each child before comparing, since the total already starts at the
      // padding. That start is what an empty group reports.
      total_min = std::max(min + padding, total_min);
      total_preferred = std::max(preferred + padding, total_preferred);
      total_flexible = std::max(flexible, total_flexible);
    } else {
      total_min += min + spacing;
      total_preferred += preferred + spacing;
      total_flexible += flexible;
    }
  }
  // The loop added a gap after each child, one too many. Three children of 50 with spacing 10 and
  // padding 20 make 20 + 180 - 10 = 190. Without children no gap was added, so none comes off.
  if (!across && !children_.empty()) {
    total_min -= spacing;
    total_preferred -= spacing;
  }
  // Keeps preferred from falling below the minimum, which the interpolation between the two relies
  // on when placing.
  SetAxisSizes(total_min, std::max(total_min, total_preferred), total_flexible, axis);
}

// Needs the totals that MeasureAlongAxis stored for the same axis, and the group's final size on
// it.
void HorizontalOrVerticalLayoutGroup::PlaceChildrenAlongAxis(int axis, bool vertical) {
  const float size = rectTransform().rect().size()[axis];
  const bool control = axis == 0 ? setChildWidths : setChildHeights;
  const bool use_scale = axis == 0 ? useChildScaleX : useChildScaleY;
  const bool expand = axis == 0 ? expandChildWidths : expandChildHeights;
  const float alignment = GetAlignmentOnAxis(axis);
  const float padding = float(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const bool across = vertical != (axis == 1);
  if (across) {
    const float inner = size - padding;
    for (RectTransform* child : children_) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, control, expand, min, preferred, flexible);
      const float scale = use_scale ? child->localScale()[axis] : 1;
      // With a size of 100 and padding of 20, inner is 80. A child with minimum 30 and preferred
      // 50 gets 50, or 80 if it is flexible.
      const float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required * scale);
      if (control)
        PlaceChildOnAxis(*child, axis, start, required, scale);
      else
        PlaceChildOnAxis(*child, axis, start + (required - child->sizeDelta()[axis]) * alignment, scale);
    }
    return;
  }
  float position = float(axis == 0 ? padding_.left : padding_.top);
  float flexible_share = 0;
  // The preferred total already contains padding and gaps, so this is space that nobody asked for.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // With no flexible child the whole block is moved by the alignment. Padding is taken off first
    // because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0)
      position = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0)
      flexible_share = surplus / GetTotalFlexibleSize(axis);
  }
  // How far the children get from minimum to preferred: totals of 100 and 200 in a size of 150
  // give 0.5. Equal totals stay at 0, which avoids dividing by zero.
  float min_to_preferred = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    min_to_preferred =
        Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  const auto place = [&](RectTransform* child) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    const float scale = use_scale ? child->localScale()[axis] : 1;
    // flexible_share is nonzero only when there is surplus, and then the interpolation has reached
    // preferred, so children grow only past their preferred size.
    const float child_size = LerpUnclamped(min, preferred, min_to_preferred) + flexible * flexible_share;
    // An uncontrolled child keeps its size and is aligned inside its slot: at scale 1, a child of
    // 60 in a slot of 100 moves by 20 when centred.
    if (control)
      PlaceChildOnAxis(*child, axis, position, child_size, scale);
    else
      PlaceChildOnAxis(*child, axis, position + (child_size - child->sizeDelta()[axis]) * alignment, scale);
    // The scale was counted into the totals too, so the scaled steps add up to the measured
    // length.
    position += child_size * scale + spacing;
  };
  if (reverseOrder)
    std::for_each(children_.rbegin(), children_.rend(), place);
  else
    std::for_each(children_.begin(), children_.end(), place);
}

// Grids.

void GridLayout::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = int(children_.size());
  int min_columns = 0, preferred_columns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    min_columns = preferred_columns = constraint_count_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    min_columns = preferred_columns = (count + constraint_count_ - 1) / constraint_count_;
  } else {
    min_columns = 1;
    // Aims at a roughly square grid; 7 children prefer 3 columns.
    preferred_columns = int(std::ceil(std::sqrt(float(count))));
  }
  // There is one gap fewer than columns: 3 columns of 100 with spacing 10 and padding 20 take 20 +
  // 330 - 10 = 340.
  const auto width = [&](int columns) {
    return float(padding_.horizontal()) + (cell_size_.x + spacing_.x) * float(columns) - spacing_.x;
  };
  // LayoutProperty skips a negative value as no opinion, so -1 leaves flexibility to other
  // components on the object.
  SetAxisSizes(width(min_columns), width(preferred_columns), -1, 0);
}

void GridLayout::CalculateLayoutInputVertical() {
  const int count = int(children_.size());
  int rows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    rows = (count + constraint_count_ - 1) / constraint_count_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraint_count_;
  } else {
    // Reads the width the group really has, so the horizontal placing pass must already have run;
    // the width decides how many rows are needed.
    const float width = rectTransform().rect().width;
    // One spacing is added because the last column has no gap after it. The 0.001 keeps a width
    // that fits exactly from losing a column to rounding.
    const int columns =
        std::max(1, int(std::floor((width - float(padding_.horizontal()) + spacing_.x + 0.001f) /
                                   (cell_size_.x + spacing_.x))));
    rows = (count + columns - 1) / columns;
  }
  const float height = float(padding_.vertical()) + (cell_size_.y + spacing_.y) * float(rows) - spacing_.y;
  SetAxisSizes(height, height, -1, 1);
}

// Axis 0 only fixes anchors and sizes; axis 1 computes the positions for both directions, because
// the number of rows that fit depends on the final height.
void GridLayout::PlaceCells(int axis) {
  const int count = int(children_.size());
  if (axis == 0) {
    // Sizes first; places once both axes are known.
    for (RectTransform* child : children_) {
      const Vector2 anchor(0, 1);
      if (child->anchorMin() != anchor || child->anchorMax() != anchor || child->sizeDelta() != cell_size_)
        child->SetPlacement(anchor, anchor, child->anchoredPosition(), cell_size_, child->pivot());
    }
    return;
  }
  // The clamps below use count as their upper bound, which must not be under 1.
  if (count == 0) return;
  const Vector2 size = rectTransform().rect().size();
  int columns = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraint_count_;
    if (count > columns) rows = (count + columns - 1) / columns;
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraint_count_;
    if (count > rows) columns = (count + rows - 1) / rows;
  } else {
    const auto fit = [](float space, float padding, float cell, float gap) {
      // Cells that take up no space would divide by zero; the huge count puts them all in one line
      // and is clamped to the child count further down.
      return cell + gap <= 0 ? 1 << 30
                             : std::max(1, int(std::floor((space - padding + gap + 0.001f) / (cell + gap))));
    };
    columns = fit(size.x, float(padding_.horizontal()), cell_size_.x, spacing_.x);
    rows = fit(size.y, float(padding_.vertical()), cell_size_.y, spacing_.y);
  }
  // Splits the corner number into right (1) and lower (1): UpperRight is 1 and 0, LowerLeft is 0
  // and 1.
  const int corner_x = int(start_corner_) % 2, corner_y = int(start_corner_) / 2;
  int per_line, shown_columns, shown_rows;
  // The block that gets aligned covers only lines in use: with 7 children, 3 columns and room for
  // 5 rows, shown_rows is 3. If just 2 rows fit it is 2, and the third runs past the block.
  if (start_axis_ == Axis::Horizontal) {
    per_line = columns;
    shown_columns = std::clamp(columns, 1, count);
    shown_rows = std::clamp(rows, 1, (count + per_line - 1) / per_line);
  } else {
    per_line = rows;
    shown_rows = std::clamp(rows, 1, count);
    shown_columns = std::clamp(columns, 1, (count + per_line - 1) / per_line);
  }
  const Vector2 required(float(shown_columns) * cell_size_.x + float(shown_columns - 1) * spacing_.x,
                         float(shown_rows) * cell_size_.y + float(shown_rows - 1) * spacing_.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x = start_axis_ == Axis::Horizontal ? i % per_line : i / per_line;
    int y = start_axis_ == Axis::Horizontal ? i / per_line : i % per_line;
    // Mirrors the index for a right-hand corner: with 3 columns, child 3 has x 0 and moves to
    // column 2, so a part-filled line starts at that corner.
    if (corner_x == 1) x = shown_columns - 1 - x;
    if (corner_y == 1) y = shown_rows - 1 - y;
    PlaceChildOnAxis(*children_[size_t(i)], 0, start.x + (cell_size_.x + spacing_.x) * float(x), cell_size_.x,
                     1);
    PlaceChildOnAxis(*children_[size_t(i)], 1, start.y + (cell_size_.y + spacing_.y) * float(y), cell_size_.y,
                     1);
  }
}

}  // namespace ormo::engine
