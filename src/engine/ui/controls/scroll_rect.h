// ScrollRect: a view (the viewport, or its own rectangle) onto a larger content that the pointer drags and
// the wheel scrolls. Released, the content keeps its velocity and slows down by decelerationRate per second
// (inertia); past an edge it is held back: not at all (Unrestricted), by a rubber band while dragged and a
// spring back of `elasticity` seconds after (Elastic), or not allowed past it (Clamped). The position is
// reported by onValueChanged as normalizedPosition (0 at the left and bottom, 1 at the right and top) and
// shown by the scroll bars, which also drive it.
//
// The motion runs in the late update on unscaled time. Lists built on the scroll view override its steps:
// the drag handlers, SetContentAnchoredPosition (through which every move goes), the late step, the bounds
// and the normalised positions. Main thread only.
#pragma once

#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/ui_event.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

class ScrollRect : public UIComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutElement,
                   public ILayoutGroup {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

  Handle<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of velocity left after a second
  float scrollSensitivity = 1;
  Handle<RectTransform> viewport;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float horizontalScrollbarSpacing = -3;
  float verticalScrollbarSpacing = -3;
  UIEvent<Vector2> onValueChanged;

  RectTransform* GetContent() const { return content.get(); }
  void SetContent(RectTransform* rect) { content = rect; }
  RectTransform* GetViewport() const { return viewport.get(); }
  void SetViewport(RectTransform* rect) { viewport = rect; }
  Scrollbar* horizontalScrollbar() const { return horizontal_scrollbar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* verticalScrollbar() const { return vertical_scrollbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* scrollbar);
  const Vector2& velocity() const { return velocity_; }
  void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
  RectTransform& viewRect() const;

  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(const Vector2& value);
  virtual float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  virtual float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  virtual void SetNormalizedPosition(float value, int axis);

  virtual void StopMovement() { velocity_ = Vector2(0); }
  virtual void Rebuild() {}
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  void SetLayoutHorizontal() override { UpdateBounds(); }
  void SetLayoutVertical() override { UpdateBounds(); }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool IsActive() const { return UIComponent::IsActive() && content; }

  UIEventRef<Vector2> onValueChangedRef() { return {this, &onValueChanged}; }

  static void Describe(auto& type) {
    type.Named("ScrollRect");
    type.Base(of<UIComponent>);
    type.Saved("content", &ScrollRect::content);
    type.Saved("horizontal", &ScrollRect::horizontal);
    type.Saved("vertical", &ScrollRect::vertical);
    type.Saved("movementType", &ScrollRect::movementType);
    type.Saved("elasticity", &ScrollRect::elasticity);
    type.Saved("inertia", &ScrollRect::inertia);
    type.Saved("decelerationRate", &ScrollRect::decelerationRate);
    type.Saved("scrollSensitivity", &ScrollRect::scrollSensitivity);
    type.Saved("viewport", &ScrollRect::viewport);
    type.Saved("horizontalScrollbar", &ScrollRect::horizontal_scrollbar_);
    type.Saved("verticalScrollbar", &ScrollRect::vertical_scrollbar_);
    type.Saved("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility);
    type.Saved("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility);
    type.Saved("horizontalScrollbarSpacing", &ScrollRect::horizontalScrollbarSpacing);
    type.Saved("verticalScrollbarSpacing", &ScrollRect::verticalScrollbarSpacing);
    type.Property("content", &ScrollRect::GetContent, &ScrollRect::SetContent);
    type.Property("viewport", &ScrollRect::GetViewport, &ScrollRect::SetViewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    type.Field("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility);
    type.Field("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility);
    type.Field("horizontalScrollbarSpacing", &ScrollRect::horizontalScrollbarSpacing);
    type.Field("verticalScrollbarSpacing", &ScrollRect::verticalScrollbarSpacing);
    type.Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
                  &ScrollRect::SetHorizontalScrollbar);
    type.Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar);
    type.Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity);
    type.Property("normalizedPosition", &ScrollRect::normalizedPosition,
                  static_cast<void (ScrollRect::*)(const Vector2&)>(&ScrollRect::SetNormalizedPosition));
    type.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition);
    type.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition);
    type.Property("onValueChanged", &ScrollRect::onValueChangedRef);
    type.Property("minWidth", &ScrollRect::minWidth);
    type.Property("preferredWidth", &ScrollRect::preferredWidth);
    type.Property("flexibleWidth", &ScrollRect::flexibleWidth);
    type.Property("minHeight", &ScrollRect::minHeight);
    type.Property("preferredHeight", &ScrollRect::preferredHeight);
    type.Property("flexibleHeight", &ScrollRect::flexibleHeight);
    type.Property("layoutPriority", &ScrollRect::layoutPriority);
    type.Method("StopMovement", &ScrollRect::StopMovement);
    type.Method("IsActive", &ScrollRect::IsActive);
    type.Method("Rebuild", &ScrollRect::Rebuild);
    type.Method("LayoutComplete", &ScrollRect::LayoutComplete);
    type.Method("GraphicUpdateComplete", &ScrollRect::GraphicUpdateComplete);
    type.Method("CalculateLayoutInputHorizontal", &ScrollRect::CalculateLayoutInputHorizontal);
    type.Method("CalculateLayoutInputVertical", &ScrollRect::CalculateLayoutInputVertical);
    type.Method("SetLayoutHorizontal", &ScrollRect::SetLayoutHorizontal);
    type.Method("SetLayoutVertical", &ScrollRect::SetLayoutVertical);
    type.Method("OnInitializePotentialDrag", &ScrollRect::OnInitializePotentialDrag);
    type.Method("OnBeginDrag", &ScrollRect::OnBeginDrag);
    type.Method("OnDrag", &ScrollRect::OnDrag);
    type.Method("OnEndDrag", &ScrollRect::OnEndDrag);
    type.Method("OnScroll", &ScrollRect::OnScroll);
    type.Enum("MovementType", {{"Unrestricted", MovementType::Unrestricted},
                               {"Elastic", MovementType::Elastic},
                               {"Clamped", MovementType::Clamped}});
    type.Enum("ScrollbarVisibility",
              {{"Permanent", ScrollbarVisibility::Permanent},
               {"AutoHide", ScrollbarVisibility::AutoHide},
               {"AutoHideAndExpandViewport", ScrollbarVisibility::AutoHideAndExpandViewport}});
  }

  // The rubber band: how far content dragged `over` past an edge of a view `view_size` long moves.
  static float RubberDelta(float over, float view_size);
  // The wheel's `delta` as a move of the content: turned so that the wheel rolled away moves it up, and
  // with one axis scrolling, the larger component drives that axis.
  Vector2 WheelDelta(Vector2 delta) const;

 protected:
  // Every move of the content goes through here; an axis that does not scroll keeps its value.
  virtual void SetContentAnchoredPosition(Vector2 position);
  // The view's and the content's bounds, in the view's space; a content smaller than the view counts as
  // the view's size around its pivot.
  virtual void UpdateBounds();
  // How far the content, moved by `delta`, is past the view's edges (what would bring it back).
  Vector2 CalculateOffset(const Vector2& delta) const;
  // The factor on the rubber band while the content is dragged past an edge.
  virtual float RubberScale() const { return 1; }
  virtual void UpdateScrollbars(const Vector2& offset);
  void UpdatePrevData();
  void UpdateScrollbarVisibility();
  Bounds GetContentBounds() const;

  Vector2 pointer_start_local_{0};
  Vector2 content_start_position_{0};
  Bounds content_bounds_, view_bounds_;
  Vector2 velocity_{0};
  bool dragging_ = false;
  Vector2 prev_position_{0};
  Bounds prev_content_bounds_, prev_view_bounds_;

 private:
  void Listen(Scrollbar* scrollbar, int axis, bool on);

  Handle<Scrollbar> horizontal_scrollbar_, vertical_scrollbar_;
  Callback<void(float)> listeners_[2];
};

// The scroll view's enumerations under their own names as well (`Engine.MovementType.Clamped`), as the lists'
// scripts name them.
struct MovementTypeNames {
  static void Describe(auto& type) {
    using M = ScrollRect::MovementType;
    type.Named("MovementType");
    type.Constant("Unrestricted", static_cast<int>(M::Unrestricted));
    type.Constant("Elastic", static_cast<int>(M::Elastic));
    type.Constant("Clamped", static_cast<int>(M::Clamped));
  }
};
struct ScrollbarVisibilityNames {
  static void Describe(auto& type) {
    using V = ScrollRect::ScrollbarVisibility;
    type.Named("ScrollbarVisibility");
    type.Constant("Permanent", static_cast<int>(V::Permanent));
    type.Constant("AutoHide", static_cast<int>(V::AutoHide));
    type.Constant("AutoHideAndExpandViewport", static_cast<int>(V::AutoHideAndExpandViewport));
  }
};

}  // namespace ormo::engine
