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
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;

  static void Describe(auto& type) {
    type.Named("RectOffset");
    type.Saved("left", &RectOffset::left);
    type.Saved("right", &RectOffset::right);
    type.Saved("top", &RectOffset::top);
    type.Saved("bottom", &RectOffset::bottom);
    type.Property("horizontal", &RectOffset::horizontal);
    type.Property("vertical", &RectOffset::vertical);
  }
};

class LayoutGroup : public UIComponent, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& value) { Set(padding_, value); }
  TextAnchor childAlignment() const { return child_alignment_; }
  void SetChildAlignment(TextAnchor value) { Set(child_alignment_, value); }

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totals_[0].min; }
  float preferredWidth() const override { return totals_[0].preferred; }
  float flexibleWidth() const override { return totals_[0].flexible; }
  float minHeight() const override { return totals_[1].min; }
  float preferredHeight() const override { return totals_[1].preferred; }
  float flexibleHeight() const override { return totals_[1].flexible; }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  void OnRectSizeChanged() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }

  static void Describe(auto& type) {
    type.Named("LayoutGroup");
    type.Base(of<UIComponent>);
    type.Saved("padding", &LayoutGroup::padding_);
    type.Saved("childAlignment", &LayoutGroup::child_alignment_);
    type.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding);
    type.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
    type.Property("minWidth", &LayoutGroup::minWidth);
    type.Property("preferredWidth", &LayoutGroup::preferredWidth);
    type.Property("flexibleWidth", &LayoutGroup::flexibleWidth);
    type.Property("minHeight", &LayoutGroup::minHeight);
    type.Property("preferredHeight", &LayoutGroup::preferredHeight);
    type.Property("flexibleHeight", &LayoutGroup::flexibleHeight);
    type.Method("CalculateLayoutInputHorizontal", &LayoutGroup::CalculateLayoutInputHorizontal);
    type.Method("CalculateLayoutInputVertical", &LayoutGroup::CalculateLayoutInputVertical);
    type.Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal);
    type.Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);
  }

 protected:
  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();
  void SetAxisSizes(float min, float preferred, float flexible, int axis);
  float GetTotalMinSize(int axis) const { return totals_[axis].min; }
  float GetTotalPreferredSize(int axis) const { return totals_[axis].preferred; }
  float GetTotalFlexibleSize(int axis) const { return totals_[axis].flexible; }
  // Where the children begin along an axis when they need `required` (without the padding).
  float GetStartOffset(int axis, float required) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child's edge `position` from the group's left or top edge; with a size, sizes it too.
  void PlaceChildOnAxis(RectTransform& child, int axis, float position, float scale = 1) const;
  void PlaceChildOnAxis(RectTransform& child, int axis, float position, float size, float scale) const;

  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> children_;
  Totals totals_[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool expandChildWidths = true;
  bool expandChildHeights = true;
  bool setChildWidths = true;
  bool setChildHeights = true;
  bool useChildScaleX = false;
  bool useChildScaleY = false;
  bool reverseOrder = false;

  float GetSpacing() const { return spacing; }
  void SetSpacing(float value) { Set(spacing, value); }

  static void Describe(auto& type) {
    type.Named("HorizontalOrVerticalLayoutGroup");
    type.Base(of<LayoutGroup>);
    type.Saved("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    type.Saved("expandChildWidths", &HorizontalOrVerticalLayoutGroup::expandChildWidths);
    type.Saved("expandChildHeights", &HorizontalOrVerticalLayoutGroup::expandChildHeights);
    type.Saved("setChildWidths", &HorizontalOrVerticalLayoutGroup::setChildWidths);
    type.Saved("setChildHeights", &HorizontalOrVerticalLayoutGroup::setChildHeights);
    type.Saved("useChildScaleX", &HorizontalOrVerticalLayoutGroup::useChildScaleX);
    type.Saved("useChildScaleY", &HorizontalOrVerticalLayoutGroup::useChildScaleY);
    type.Saved("reverseOrder", &HorizontalOrVerticalLayoutGroup::reverseOrder);
    type.Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing,
                  &HorizontalOrVerticalLayoutGroup::SetSpacing);
  }

 protected:
  void MeasureAlongAxis(int axis, bool vertical);
  void PlaceChildrenAlongAxis(int axis, bool vertical);

 private:
  void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { MeasureAlongAxis(1, false); }
  void SetLayoutHorizontal() override { PlaceChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { PlaceChildrenAlongAxis(1, false); }

  static void Describe(auto& type) {
    type.Named("HorizontalLayoutGroup");
    type.Base(of<HorizontalOrVerticalLayoutGroup>);
  }
};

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

class GridLayout : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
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
  void SetConstraintCount(int value) { Set(constraint_count_, std::max(1, value)); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { PlaceCells(0); }
  void SetLayoutVertical() override { PlaceCells(1); }

  static void Describe(auto& type) {
    type.Named("GridLayout");
    type.Base(of<LayoutGroup>);
    type.Saved("startCorner", &GridLayout::start_corner_);
    type.Saved("startAxis", &GridLayout::start_axis_);
    type.Saved("cellSize", &GridLayout::cell_size_);
    type.Saved("spacing", &GridLayout::spacing_);
    type.Saved("constraint", &GridLayout::constraint_);
    type.Saved("constraintCount", &GridLayout::constraint_count_);
    type.Property("startCorner", &GridLayout::startCorner, &GridLayout::SetStartCorner);
    type.Property("startAxis", &GridLayout::startAxis, &GridLayout::SetStartAxis);
    type.Property("cellSize", &GridLayout::cellSize, &GridLayout::SetCellSize);
    type.Property("spacing", &GridLayout::spacing, &GridLayout::SetSpacing);
    type.Property("constraint", &GridLayout::constraint, &GridLayout::SetConstraint);
    type.Property("constraintCount", &GridLayout::constraintCount, &GridLayout::SetConstraintCount);
    type.Enum("Corner", {{"UpperLeft", Corner::UpperLeft},
                         {"UpperRight", Corner::UpperRight},
                         {"LowerLeft", Corner::LowerLeft},
                         {"LowerRight", Corner::LowerRight}});
    type.Enum("Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    type.Enum("Constraint", {{"Flexible", Constraint::Flexible},
                             {"FixedColumnCount", Constraint::FixedColumnCount},
                             {"FixedRowCount", Constraint::FixedRowCount}});
  }

 private:
  void PlaceCells(int axis);

  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  Vector2 cell_size_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace ormo::engine
