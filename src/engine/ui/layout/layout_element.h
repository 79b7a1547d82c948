// The layout's interfaces and LayoutElement, the component that states sizes by hand.
//
// A layout element reports minimum, preferred and flexible sizes per axis; a layout controller sets the
// sizes of rectangles (its own or its children's). The rebuilder (layout_rebuilder.h) asks the elements of a
// tree for their horizontal sizes from the leaves up, lets the controllers place them from the root down,
// then does the same vertically, so that heights may depend on widths (wrapped text). A size of -1 means
// "no opinion"; of several elements on one object the highest layoutPriority that has an opinion wins.
// Main thread only.
#pragma once

#include "engine/ui/ui_component.h"

namespace ormo::engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// A controller of its children's rectangles: a layout group.
class ILayoutGroup : public ILayoutController {};
// A controller of its own rectangle: a size fitter.
class ISelfSizing : public ILayoutController {};
// An element that its parent's layout group leaves alone.
class ILayoutExempt {
 public:
  virtual ~ILayoutExempt() = default;
  virtual bool ignoreLayout() const = 0;
};

class LayoutElement : public UIComponent, public ILayoutElement, public ILayoutExempt {
 public:
  bool ignoreLayout() const override { return ignore_layout_; }
  void SetIgnoreLayout(bool value) { Set(ignore_layout_, value); }
  float minWidth() const override { return min_width_; }
  void SetMinWidth(float value) { Set(min_width_, value); }
  float minHeight() const override { return min_height_; }
  void SetMinHeight(float value) { Set(min_height_, value); }
  float preferredWidth() const override { return preferred_width_; }
  void SetPreferredWidth(float value) { Set(preferred_width_, value); }
  float preferredHeight() const override { return preferred_height_; }
  void SetPreferredHeight(float value) { Set(preferred_height_, value); }
  float flexibleWidth() const override { return flexible_width_; }
  void SetFlexibleWidth(float value) { Set(flexible_width_, value); }
  float flexibleHeight() const override { return flexible_height_; }
  void SetFlexibleHeight(float value) { Set(flexible_height_, value); }
  int layoutPriority() const override { return layout_priority_; }
  void SetLayoutPriority(int value) { Set(layout_priority_, value); }

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }

  static void Describe(auto& type) {
    type.Named("LayoutElement");
    type.Base(of<UIComponent>);
    type.Saved("ignoreLayout", &LayoutElement::ignore_layout_,
               Says("whether the parent's layout group leaves this object alone, as content stores it"));
    type.Saved("minWidth", &LayoutElement::min_width_, Says("the least width, as content stores it"));
    type.Saved("minHeight", &LayoutElement::min_height_, Says("the least height, as content stores it"));
    type.Saved("preferredWidth", &LayoutElement::preferred_width_,
               Says("the width asked for, as content stores it"));
    type.Saved("preferredHeight", &LayoutElement::preferred_height_,
               Says("the height asked for, as content stores it"));
    type.Saved("flexibleWidth", &LayoutElement::flexible_width_,
               Says("the share of extra width taken, as content stores it"));
    type.Saved("flexibleHeight", &LayoutElement::flexible_height_,
               Says("the share of extra height taken, as content stores it"));
    type.Saved("layoutPriority", &LayoutElement::layout_priority_,
               Says("which element on the object wins, as content stores it"));
    type.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout,
                  Says("when true, the parent's layout group leaves this object alone"));
    type.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth,
                  Says("the least width a layout gives this object; -1 (the default) has no opinion"));
    type.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight,
                  Says("the least height a layout gives this object; -1 has no opinion"));
    type.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth,
                  Says("the width this object asks for; -1 has no opinion"));
    type.Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight,
                  Says("the height this object asks for; -1 has no opinion"));
    type.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth,
                  Says("the share of a layout's extra width this object takes; -1 has no opinion"));
    type.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight,
                  Says("the share of a layout's extra height this object takes; -1 has no opinion"));
    type.Property(
        "layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority,
        Says("of several elements on one object, the highest priority with an opinion wins; 1 unless set"));
  }

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();

  bool ignore_layout_ = false;
  float min_width_ = -1, min_height_ = -1, preferred_width_ = -1, preferred_height_ = -1;
  float flexible_width_ = -1, flexible_height_ = -1;
  int layout_priority_ = 1;
};

// Reads the sizes of a rectangle from the layout elements on its object.
class LayoutSizes {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float PreferredWidth(RectTransform* rect) { return rect ? GetPreferredWidth(*rect) : 0; }
  static float PreferredHeight(RectTransform* rect) { return rect ? GetPreferredHeight(*rect) : 0; }

  static void Describe(auto& type) {
    type.Named("LayoutSizes");
    type.Static("GetPreferredWidth", &LayoutSizes::PreferredWidth,
                Says("rect", "the width the layout elements on rect's object ask for; 0 for nil"));
    type.Static("GetPreferredHeight", &LayoutSizes::PreferredHeight,
                Says("rect", "the height the layout elements on rect's object ask for; 0 for nil"));
  }
};

}  // namespace ormo::engine
