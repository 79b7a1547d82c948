// Layout groups: components that place and size their children. HorizontalLayoutGroup and
// VerticalLayoutGroup put them in a row or a column (one piece of code serves both axes); GridLayout
// puts them in cells of one size, filling rows or columns from a corner, with a fixed number of columns or
// rows, or as many as fit. Children that are inactive or whose LayoutElement ignores layout are left alone.
// A group sets its children's anchors to its upper left corner. Main thread only.
#pragma once

#include <vector>

#include "engine/text/text_generator.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

// Inner margins, in canvas units.
struct RectOffset {
  // Braced initialisation takes the margins in this order: left, right, top, bottom.
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  // LayoutGroup::Set compares with this, so setting equal margins queues no layout.
  bool operator==(const RectOffset&) const = default;

  // The quoted names are independent of the C++ member names, so renaming a member leaves them as
  // they are. The two sums are registered without a setter, since they follow from the margins.
  static void Describe(auto& type) {
    type.Named("RectOffset");
    type.Saved("left", &RectOffset::left, Says("the margin at the left, in canvas units"));
    type.Saved("right", &RectOffset::right, Says("the margin at the right, in canvas units"));
    type.Saved("top", &RectOffset::top, Says("the margin at the top, in canvas units"));
    type.Saved("bottom", &RectOffset::bottom, Says("the margin at the bottom, in canvas units"));
    type.Property("horizontal", &RectOffset::horizontal, Says("left and right added"));
    type.Property("vertical", &RectOffset::vertical, Says("top and bottom added"));
  }
};

// Plays two parts in a layout. As an ILayoutElement it reports what its children need, so an outer
// group can size it like any other child; as an ILayoutGroup it then places those children in the
// space it got. Derived classes supply vertical measuring and both placing steps, and extend the
// horizontal measuring that is defined here. Between passes it only remembers totals; changes go
// through SetDirty, which queues work and computes nothing itself.
class LayoutGroup : public UIComponent, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  // Returns before any layout has run: the new margins show in the children once the queued
  // rebuild is done.
  void SetPadding(const RectOffset& value) { Set(padding_, value); }
  TextAnchor childAlignment() const { return child_alignment_; }
  void SetChildAlignment(TextAnchor value) { Set(child_alignment_, value); }

  // Collects the children and measures nothing; derived classes call it first and then store their
  // totals.
  void CalculateLayoutInputHorizontal() override;
  // The six size getters return stored totals and never measure. They are 0 until the first pass
  // and may lag behind a change until the next one.
  float minWidth() const override { return totals_[0].min; }
  float preferredWidth() const override { return totals_[0].preferred; }
  float flexibleWidth() const override { return totals_[0].flexible; }
  float minHeight() const override { return totals_[1].min; }
  float preferredHeight() const override { return totals_[1].preferred; }
  float flexibleHeight() const override { return totals_[1].flexible; }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  // A rebuild resizes groups itself; a call that arrives while one is running is dropped by
  // MarkLayoutForRebuild, so layout does not queue itself again.
  void OnRectSizeChanged() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }

  static void Describe(auto& type) {
    type.Named("LayoutGroup");
    type.Base(of<UIComponent>);
    // Padding and alignment are registered twice under the same name: Saved gets the field itself,
    // Property the getter and setter, and the setter is the way that queues a rebuild.
    type.Saved("padding", &LayoutGroup::padding_, Says("the inner margins, as content stores them"));
    type.Saved("childAlignment", &LayoutGroup::child_alignment_,
               Says("where the children sit when they do not fill the group, as content stores it"));
    type.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding,
                  Says("the inner margins the children keep from the group's edges; setting one (a "
                       "RectOffset) lays the children out again"));
    type.Property(
        "childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment,
        Says("where the children sit when they do not fill the group, a TextAnchor; UpperLeft unless set"));
    type.Property("minWidth", &LayoutGroup::minWidth,
                  Says("the least width the children need, padding included, from the last layout pass"));
    type.Property("preferredWidth", &LayoutGroup::preferredWidth,
                  Says("the width the children would like, padding included, from the last layout pass"));
    type.Property("flexibleWidth", &LayoutGroup::flexibleWidth,
                  Says("how much of any extra width the group would take, from the last layout pass"));
    type.Property("minHeight", &LayoutGroup::minHeight,
                  Says("the least height the children need, padding included, from the last layout pass"));
    type.Property("preferredHeight", &LayoutGroup::preferredHeight,
                  Says("the height the children would like, padding included, from the last layout pass"));
    type.Property("flexibleHeight", &LayoutGroup::flexibleHeight,
                  Says("how much of any extra height the group would take, from the last layout pass"));
    type.Method("CalculateLayoutInputHorizontal", &LayoutGroup::CalculateLayoutInputHorizontal,
                Says("",
                     "works out the children's widths and the group's own now (the layout phase does this by "
                     "itself)"));
    // This method and the two SetLayout ones are inherited from the interfaces and not defined in
    // LayoutGroup. Calling through a member pointer is still virtual, so the row, column or grid
    // version runs.
    type.Method("CalculateLayoutInputVertical", &LayoutGroup::CalculateLayoutInputVertical,
                Says("", "works out the children's heights and the group's own now"));
    type.Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal,
                Says("", "places and sizes the children across now"));
    type.Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical,
                Says("", "places and sizes the children down now"));
  }

 protected:
  // One axis worth of sizes. min and preferred are lengths that include padding; flexible is a
  // weight for sharing out surplus, and a negative one means no opinion.
  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  // The common path of the setters. Both arguments must have exactly the same type, because T is
  // deduced from each.
  template <class T>
  void Set(T& field, const T& value) {
    // Setting the present value again costs no rebuild.
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();
  // Replaces all three totals of one axis; axis is 0 for widths and 1 for heights, and indexes
  // totals_ directly.
  void SetAxisSizes(float min, float preferred, float flexible, int axis);
  float GetTotalMinSize(int axis) const { return totals_[axis].min; }
  float GetTotalPreferredSize(int axis) const { return totals_[axis].preferred; }
  float GetTotalFlexibleSize(int axis) const { return totals_[axis].flexible; }
  // Where the children begin along an axis when they need `required` (without the padding).
  float GetStartOffset(int axis, float required) const;
  // Gives 0, 0.5 or 1: the share of surplus space that goes before the children.
  float GetAlignmentOnAxis(int axis) const;
  // Places a child's edge `position` from the group's left or top edge; with a size, sizes it too.
  void PlaceChildOnAxis(RectTransform& child, int axis, float position, float scale = 1) const;
  // Beware of the overload above: with four arguments the last one is a scale, not a size. To set
  // a size, pass the scale as well, even when it is 1.
  void PlaceChildOnAxis(RectTransform& child, int axis, float position, float size, float scale) const;

  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  // Borrowed pointers, valid for the pass that collected them. They are refreshed only by
  // horizontal measuring, so the other steps should follow it without changes to the hierarchy in
  // between.
  std::vector<RectTransform*> children_;
  // Index 0 holds widths, index 1 heights.
  Totals totals_[2];
};

// Rows and columns differ only in the vertical flag their overrides pass down. The flag and the
// axis together tell whether children are lined up along that axis or each is fitted to the group
// on its own. The options are plain public fields: assigning one directly takes effect at the next
// rebuild but does not queue it, whereas SetSpacing does.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  // Applied between neighbours only, not before the first child or after the last. It plays no
  // part across the row or column.
  float spacing = 0;
  // Raises each child's flexible weight to at least 1. Two children with weights 0 and 3 and a
  // surplus of 80 count as 1 and 3, and their slots grow by 20 and 60.
  bool expandChildWidths = true;
  bool expandChildHeights = true;
  // When off, a child keeps its own width, which then counts as both its minimum and its preferred
  // one. Combined with expandChildWidths the slot still grows, and childAlignment places the child
  // in it.
  bool setChildWidths = true;
  bool setChildHeights = true;
  // When on, a child of width 100 at scale 0.5 takes up 50. The scale is read and never changed.
  bool useChildScaleX = false;
  bool useChildScaleY = false;
  // Walks the children backwards when placing along the row or column, so the last child comes
  // first. The measured totals are the same either way.
  bool reverseOrder = false;

  // Gives the property registration a getter to point at; the public field already has the name
  // spacing.
  float GetSpacing() const { return spacing; }
  void SetSpacing(float value) { Set(spacing, value); }

  // Only spacing is registered as a Property as well; the other options are registered as saved
  // fields alone.
  static void Describe(auto& type) {
    type.Named("HorizontalOrVerticalLayoutGroup");
    type.Base(of<LayoutGroup>);
    type.Saved("spacing", &HorizontalOrVerticalLayoutGroup::spacing,
               Says("the gap between children, as content stores it"));
    type.Saved("expandChildWidths", &HorizontalOrVerticalLayoutGroup::expandChildWidths,
               Says("whether children share out extra width, as content stores it"));
    type.Saved("expandChildHeights", &HorizontalOrVerticalLayoutGroup::expandChildHeights,
               Says("whether children share out extra height, as content stores it"));
    type.Saved("setChildWidths", &HorizontalOrVerticalLayoutGroup::setChildWidths,
               Says("whether the group sets its children's widths, as content stores it"));
    type.Saved("setChildHeights", &HorizontalOrVerticalLayoutGroup::setChildHeights,
               Says("whether the group sets its children's heights, as content stores it"));
    type.Saved("useChildScaleX", &HorizontalOrVerticalLayoutGroup::useChildScaleX,
               Says("whether children's scale counts toward their width, as content stores it"));
    type.Saved("useChildScaleY", &HorizontalOrVerticalLayoutGroup::useChildScaleY,
               Says("whether children's scale counts toward their height, as content stores it"));
    type.Saved("reverseOrder", &HorizontalOrVerticalLayoutGroup::reverseOrder,
               Says("whether children go in reverse order, as content stores it"));
    type.Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing,
                  &HorizontalOrVerticalLayoutGroup::SetSpacing,
                  Says("the gap between children, in canvas units"));
  }

 protected:
  // axis picks widths (0) or heights (1); vertical is true for a column. Stores totals that
  // PlaceChildrenAlongAxis needs, so it comes first for each axis.
  void MeasureAlongAxis(int axis, bool vertical);
  // Splits the group's present size: from minimum toward preferred when space is short, and by
  // flexible weight when some is left over.
  void PlaceChildrenAlongAxis(int axis, bool vertical);

 private:
  void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
};

// A row: widths add up, while for the height the tallest child counts.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  // Relies on the children collected by the horizontal step and does not look for them again.
  void CalculateLayoutInputVertical() override { MeasureAlongAxis(1, false); }
  void SetLayoutHorizontal() override { PlaceChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { PlaceChildrenAlongAxis(1, false); }

  static void Describe(auto& type) {
    type.Named("HorizontalLayoutGroup");
    type.Base(of<HorizontalOrVerticalLayoutGroup>);
  }
};

// A column: heights add up, while for the width the widest child counts.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { MeasureAlongAxis(1, true); }
  void SetLayoutHorizontal() override { PlaceChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { PlaceChildrenAlongAxis(1, true); }

  static void Describe(auto& type) {
    type.Named("VerticalLayoutGroup");
    type.Base(of<HorizontalOrVerticalLayoutGroup>);
  }
};

// Gives all children the same size, whatever they ask for themselves. Unlike rows and columns it
// does not shrink cells when space is short: under Flexible fewer fit in a line, and what does not
// fit runs past the edge.
class GridLayout : public LayoutGroup {
 public:
  // The numbers carry meaning: the remainder by 2 is the right-hand side and the quotient the
  // lower side, which PlaceCells uses to mirror indices. Renumbering would move the cells.
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  // Horizontal fills a row before starting the next: with 3 columns, child 4 is in column 1 of row
  // 1, counting from 0. Vertical with 3 rows puts it in row 1 of column 1.
  enum class Axis { Horizontal = 0, Vertical = 1 };
  // Under either fixed setting the other count follows from the number of children, rounded up.
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return start_corner_; }
  void SetStartCorner(Corner value) { Set(start_corner_, value); }
  Axis startAxis() const { return start_axis_; }
  void SetStartAxis(Axis value) { Set(start_axis_, value); }
  const Vector2& cellSize() const { return cell_size_; }
  void SetCellSize(const Vector2& value) { Set(cell_size_, value); }
  const Vector2& spacing() const { return spacing_; }
  void SetSpacing(const Vector2& value) { Set(spacing_, value); }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint value) { Set(constraint_, value); }
  int constraintCount() const { return constraint_count_; }
  // Raised to at least 1 because the count is used as a divisor. This happens before the
  // comparison, so passing 0 when the count is 1 changes nothing.
  void SetConstraintCount(int value) { Set(constraint_count_, std::max(1, value)); }

  // Reports a range of widths under Flexible, from one column to a roughly square grid; under a
  // fixed count minimum and preferred are equal.
  void CalculateLayoutInputHorizontal() override;
  // Under Flexible the rows depend on the group's actual width, so this has to follow
  // SetLayoutHorizontal.
  void CalculateLayoutInputVertical() override;
  // Sets anchors and cell sizes only; the children reach their cells in SetLayoutVertical, across
  // as well as down.
  void SetLayoutHorizontal() override { PlaceCells(0); }
  void SetLayoutVertical() override { PlaceCells(1); }

  static void Describe(auto& type) {
    type.Named("GridLayout");
    type.Base(of<LayoutGroup>);
    type.Saved("startCorner", &GridLayout::start_corner_,
               Says("the corner the first cell is in, as content stores it"));
    type.Saved("startAxis", &GridLayout::start_axis_,
               Says("whether cells fill rows or columns first, as content stores it"));
    type.Saved("cellSize", &GridLayout::cell_size_, Says("every cell's size, as content stores it"));
    type.Saved("spacing", &GridLayout::spacing_, Says("the gaps between cells, as content stores them"));
    type.Saved("constraint", &GridLayout::constraint_,
               Says("what fixes the number of columns or rows, as content stores it"));
    type.Saved("constraintCount", &GridLayout::constraint_count_,
               Says("the fixed number of columns or rows, as content stores it"));
    type.Property("startCorner", &GridLayout::startCorner, &GridLayout::SetStartCorner,
                  Says("the corner the first cell is in, a Corner; UpperLeft unless set"));
    type.Property("startAxis", &GridLayout::startAxis, &GridLayout::SetStartAxis,
                  Says("Horizontal fills rows first, Vertical columns first"));
    type.Property("cellSize", &GridLayout::cellSize, &GridLayout::SetCellSize,
                  Says("every cell's size in canvas units, (100, 100) unless set"));
    type.Property("spacing", &GridLayout::spacing, &GridLayout::SetSpacing,
                  Says("the gaps between cells across and down"));
    type.Property("constraint", &GridLayout::constraint, &GridLayout::SetConstraint,
                  Says("Flexible fits as many columns as the width allows, FixedColumnCount and "
                       "FixedRowCount keep constraintCount of them"));
    type.Property("constraintCount", &GridLayout::constraintCount, &GridLayout::SetConstraintCount,
                  Says("the number of columns or rows that the constraint keeps, at least 1"));
    // Spells out the enumerators by name, so a new one has to be added here as well as in the
    // enum.
    type.Enum("Corner",
              {{"UpperLeft", Corner::UpperLeft},
               {"UpperRight", Corner::UpperRight},
               {"LowerLeft", Corner::LowerLeft},
               {"LowerRight", Corner::LowerRight}},
              Says("the corners startCorner takes"));
    type.Enum("Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}},
              Says("the values startAxis takes"));
    type.Enum("Constraint",
              {{"Flexible", Constraint::Flexible},
               {"FixedColumnCount", Constraint::FixedColumnCount},
               {"FixedRowCount", Constraint::FixedRowCount}},
              Says("the values constraint takes"));
  }

 private:
  void PlaceCells(int axis);

  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  // Overwrites sizeDelta on each child the grid places.
  Vector2 cell_size_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  // Has no effect while the constraint is Flexible.
  int constraint_count_ = 2;
};

}  // namespace ormo::engine
