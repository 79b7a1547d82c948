// Layout groups: components that place and size their children. HorizontalLayoutGroup and
// VerticalLayoutGroup put them in a row or a column (one piece of code serves both axes); GridLayoutGroup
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

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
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
  void OnRectTransformDimensionsChange() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

  static void Describe(auto& type) {
    type.Named("LayoutGroup");
    type.Base(of<UIBehaviour>);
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
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetTotalMinSize(int axis) const { return totals_[axis].min; }
  float GetTotalPreferredSize(int axis) const { return totals_[axis].preferred; }
  float GetTotalFlexibleSize(int axis) const { return totals_[axis].flexible; }
  // Where the children begin along an axis when they need `required` (without the padding).
  float GetStartOffset(int axis, float required) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child's edge `position` from the group's left or top edge; with a size, sizes it too.
  void SetChildAlongAxis(RectTransform& child, int axis, float position, float scale = 1) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scale) const;

  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> children_;
  Totals totals_[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  float GetSpacing() const { return spacing; }
  void SetSpacing(float value) { Set(spacing, value); }

  static void Describe(auto& type) {
    type.Named("HorizontalOrVerticalLayoutGroup");
    type.Base(of<LayoutGroup>);
    type.Saved("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    type.Saved("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    type.Saved("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    type.Saved("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    type.Saved("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    type.Saved("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
    type.Saved("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
    type.Saved("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    type.Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing,
                  &HorizontalOrVerticalLayoutGroup::SetSpacing);
  }

 protected:
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);

 private:
  void GetChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }

  static void Describe(auto& type) {
    type.Named("HorizontalLayoutGroup");
    type.Base(of<HorizontalOrVerticalLayoutGroup>);
  }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }

  static void Describe(auto& type) {
    type.Named("VerticalLayoutGroup");
    type.Base(of<HorizontalOrVerticalLayoutGroup>);
  }
};

class GridLayoutGroup : public LayoutGroup {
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
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  static void Describe(auto& type) {
    type.Named("GridLayoutGroup");
    type.Base(of<LayoutGroup>);
    type.Saved("startCorner", &GridLayoutGroup::start_corner_);
    type.Saved("startAxis", &GridLayoutGroup::start_axis_);
    type.Saved("cellSize", &GridLayoutGroup::cell_size_);
    type.Saved("spacing", &GridLayoutGroup::spacing_);
    type.Saved("constraint", &GridLayoutGroup::constraint_);
    type.Saved("constraintCount", &GridLayoutGroup::constraint_count_);
    type.Property("startCorner", &GridLayoutGroup::startCorner, &GridLayoutGroup::SetStartCorner);
    type.Property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis);
    type.Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize);
    type.Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing);
    type.Property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint);
    type.Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount);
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
  void SetCellsAlongAxis(int axis);

  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  Vector2 cell_size_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace ormo::engine
