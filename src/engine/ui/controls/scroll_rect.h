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

// The protected state is shared with derived lists. A list that overrides UpdateBounds must leave
// both bounds in the view's space, since the offsets, the normalised positions and the scroll bars
// are all worked out from them. The handlers check IsActive before they use the content, so a view
// without one ignores drags and the wheel.
class ScrollRect : public UIComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutElement,
                   public ILayoutGroup {
 public:
  // Unrestricted makes CalculateOffset return zero, which turns off both spring and clamp. Elastic
  // applies the band in OnDrag and the spring in LateUpdate; Clamped adds the whole offset back at
  // each step. The numbers are also published by MovementTypeNames.
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  // With Permanent, UpdateScrollbarVisibility leaves the bar's active state alone; with the other
  // two it turns the bar's object on and off as the content outgrows or fits the view.
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

  // Public and also set through SetContent; the code reads it again at each use, so it may be
  // replaced or emptied between frames.
  Handle<RectTransform> content;
  // Turning an axis off makes SetContentAnchoredPosition keep that coordinate and CalculateOffset
  // report nothing for it. SetNormalizedPosition does not look at these flags, so a script or a
  // scroll bar can still move the axis.
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Passed to SmoothDamp as its smoothing time, so a larger value gives a softer, slower return.
  // It matters only to Elastic content that is past an edge and not being dragged.
  float elasticity = 0.1f;  // seconds
  // Also decides whether a drag builds up velocity at all: without it LateUpdate does not measure
  // the drag, and it clears any velocity left on an axis that is not springing back.
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of velocity left after a second
  // Multiplies the wheel's delta after WheelDelta has chosen the axis; a negative value reverses
  // the direction.
  float scrollSensitivity = 1;
  Handle<RectTransform> viewport;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float horizontalScrollbarSpacing = -3;
  float verticalScrollbarSpacing = -3;
  // Sent from LateUpdate, at most once a frame, however many drag or wheel events moved the
  // content before it.
  UIEvent<Vector2> onValueChanged;

  RectTransform* GetContent() const { return content.get(); }
  // Just stores the handle: the bounds are measured again at the next UpdateBounds, and the
  // velocity is kept.
  void SetContent(RectTransform* rect) { content = rect; }
  RectTransform* GetViewport() const { return viewport.get(); }
  void SetViewport(RectTransform* rect) { viewport = rect; }
  Scrollbar* horizontalScrollbar() const { return horizontal_scrollbar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* verticalScrollbar() const { return vertical_scrollbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* scrollbar);
  const Vector2& velocity() const { return velocity_; }
  // Takes effect in the next late update. During a drag with inertia the value is blended towards
  // the measured speed, and with inertia off it is set back to 0 unless the axis is springing
  // back.
  void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
  // The viewport if there is one, otherwise the scroll view's own rectangle. Its local space is
  // the one in which bounds, pointer positions and offsets are compared.
  RectTransform& viewRect() const;

  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  // Sets x and then y through the virtual overload below, so a list that overrides that one
  // handles both forms.
  void SetNormalizedPosition(const Vector2& value);
  // Refreshes the bounds on each call, so it is right even straight after a move, at the cost of a
  // new measurement. When nothing is hidden it gives 0 or 1, depending on which side the view
  // lies.
  virtual float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  virtual float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // Axis 0 is across and 1 is up and down. It places the content by its local position and clears
  // that axis's velocity, unless the content is already within 0.01 of the target. The event
  // follows in the next late update.
  virtual void SetNormalizedPosition(float value, int axis);

  // Clears the velocity but does not end a drag, and Elastic content past an edge is still pulled
  // back, since LateUpdate starts the spring on the offset alone.
  virtual void StopMovement() { velocity_ = Vector2(0); }
  // Empty here and virtual, so that derived lists can do their own work in these three steps.
  virtual void Rebuild() {}
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  // Nothing to work out, because the sizes below are constants.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  // Layout may have resized the view or the content, so both are measured again; the content is
  // not moved here.
  void SetLayoutHorizontal() override { UpdateBounds(); }
  void SetLayoutVertical() override { UpdateBounds(); }

  // Runs the frame's motion, then the report, then the bars' visibility. Without a content it
  // returns at once and leaves the bars as they are.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  // Adds the need for a content to the component's own test. The handlers rely on this before they
  // use content without a null check, so the second half must stay.
  bool IsActive() const { return UIComponent::IsActive() && content; }

  // Pairs the event with the scroll view that holds it, for the entry in Describe.
  UIEventRef<Vector2> onValueChangedRef() { return {this, &onValueChanged}; }

  // Lists the members twice over: the Saved entries bind the stored fields directly, while the
  // Property, Field and Method entries are the named access, through getters and setters where a
  // change needs more than a store.
  static void Describe(auto& type) {
    type.Named("ScrollRect");
    type.Base(of<UIComponent>);
    type.Saved("content", &ScrollRect::content, Says("the rectangle that scrolls, as content gives it"));
    type.Saved("horizontal", &ScrollRect::horizontal,
               Says("whether it scrolls across, as content stores it"));
    type.Saved("vertical", &ScrollRect::vertical,
               Says("whether it scrolls up and down, as content stores it"));
    type.Saved("movementType", &ScrollRect::movementType,
               Says("how the content is held at the edges, as content stores it"));
    type.Saved("elasticity", &ScrollRect::elasticity, Says("the spring back's time, as content stores it"));
    type.Saved("inertia", &ScrollRect::inertia,
               Says("whether released content keeps moving, as content stores it"));
    type.Saved("decelerationRate", &ScrollRect::decelerationRate,
               Says("how fast released content slows, as content stores it"));
    type.Saved("scrollSensitivity", &ScrollRect::scrollSensitivity,
               Says("how far a wheel step scrolls, as content stores it"));
    type.Saved("viewport", &ScrollRect::viewport,
               Says("the rectangle that shows the content, as content gives it"));
    // Binds the handle itself, so SetHorizontalScrollbar does not run for a bar that comes from
    // content; OnEnable attaches the listener to it.
    type.Saved("horizontalScrollbar", &ScrollRect::horizontal_scrollbar_,
               Says("the scroll bar across, as content gives it"));
    type.Saved("verticalScrollbar", &ScrollRect::vertical_scrollbar_,
               Says("the scroll bar down, as content gives it"));
    type.Saved("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility,
               Says("when the bar across shows, as content stores it"));
    type.Saved("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility,
               Says("when the bar down shows, as content stores it"));
    type.Saved("horizontalScrollbarSpacing", &ScrollRect::horizontalScrollbarSpacing,
               Says("the gap between the bar across and the view, as content stores it"));
    type.Saved("verticalScrollbarSpacing", &ScrollRect::verticalScrollbarSpacing,
               Says("the gap between the bar down and the view, as content stores it"));
    type.Property("content", &ScrollRect::GetContent, &ScrollRect::SetContent,
                  Says("the rectangle that scrolls; without one the view does nothing"));
    type.Property("viewport", &ScrollRect::GetViewport, &ScrollRect::SetViewport,
                  Says("the rectangle that shows the content; nil uses the scroll view's own rectangle"));
    type.Field("horizontal", &ScrollRect::horizontal,
               Says("whether the content scrolls across; true unless set"));
    type.Field("vertical", &ScrollRect::vertical,
               Says("whether the content scrolls up and down; true unless set"));
    type.Field("movementType", &ScrollRect::movementType,
               Says("how the content is held at the edges: Unrestricted not at all, Elastic (the default) by "
                    "a rubber band and a spring back, Clamped not past them"));
    type.Field("elasticity", &ScrollRect::elasticity,
               Says("seconds an Elastic content takes to spring back inside, 0.1 unless set"));
    type.Field("inertia", &ScrollRect::inertia,
               Says("whether released content keeps moving and slows down; true unless set"));
    type.Field("decelerationRate", &ScrollRect::decelerationRate,
               Says("the share of velocity left after a second of inertia, 0.135 unless set"));
    type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity,
               Says("how far one step of the wheel scrolls, in canvas units, 1 unless set"));
    type.Field("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility,
               Says("Permanent (the default), AutoHide while the content fits, or AutoHideAndExpandViewport, "
                    "which also widens the view"));
    type.Field("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility,
               Says("Permanent (the default), AutoHide while the content fits, or AutoHideAndExpandViewport, "
                    "which also widens the view"));
    type.Field("horizontalScrollbarSpacing", &ScrollRect::horizontalScrollbarSpacing,
               Says("the gap between the bar across and the view, -3 unless set"));
    type.Field("verticalScrollbarSpacing", &ScrollRect::verticalScrollbarSpacing,
               Says("the gap between the bar down and the view, -3 unless set"));
    // Goes through the setter, which while the view is active moves the listener from the old bar
    // to the new one.
    type.Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
                  &ScrollRect::SetHorizontalScrollbar,
                  Says("the Scrollbar that shows and drives the position across"));
    type.Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar,
                  Says("the Scrollbar that shows and drives the position down"));
    type.Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity,
                  Says("the content's speed in canvas units a second, as inertia moves it"));
    // SetNormalizedPosition has two overloads, so the cast is needed to pick the one that takes
    // both axes.
    type.Property(
        "normalizedPosition", &ScrollRect::normalizedPosition,
        static_cast<void (ScrollRect::*)(const Vector2&)>(&ScrollRect::SetNormalizedPosition),
        Says("where the view is over the content: 0 at the left and bottom, 1 at the right and top"));
    // The getter is virtual, and a call through a member pointer still dispatches, so a list's
    // override answers here as well.
    type.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition,
                  Says("where the view is across, from 0 at the left to 1 at the right"));
    type.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition,
                  Says("where the view is up and down, from 0 at the bottom to 1 at the top"));
    type.Property(
        "onValueChanged", &ScrollRect::onValueChangedRef,
        Says("the move event: listeners are called as f(normalizedPosition) each time the content moves"));
    type.Property("minWidth", &ScrollRect::minWidth, Says("-1: the scroll view states no size to layouts"));
    type.Property("preferredWidth", &ScrollRect::preferredWidth,
                  Says("-1: the scroll view states no size to layouts"));
    type.Property("flexibleWidth", &ScrollRect::flexibleWidth,
                  Says("-1: the scroll view states no size to layouts"));
    type.Property("minHeight", &ScrollRect::minHeight, Says("-1: the scroll view states no size to layouts"));
    type.Property("preferredHeight", &ScrollRect::preferredHeight,
                  Says("-1: the scroll view states no size to layouts"));
    type.Property("flexibleHeight", &ScrollRect::flexibleHeight,
                  Says("-1: the scroll view states no size to layouts"));
    type.Property("layoutPriority", &ScrollRect::layoutPriority,
                  Says("-1: its sizes lose to any other layout element on the object"));
    type.Method("StopMovement", &ScrollRect::StopMovement, Says("", "stops the content where it is"));
    type.Method("IsActive", &ScrollRect::IsActive,
                Says("", "true while the scroll view takes part in the frame and has a content"));
    type.Method("Rebuild", &ScrollRect::Rebuild,
                Says("", "does nothing here; lists built on the scroll view use it"));
    type.Method("LayoutComplete", &ScrollRect::LayoutComplete,
                Says("", "does nothing here; lists built on the scroll view use it"));
    type.Method("GraphicUpdateComplete", &ScrollRect::GraphicUpdateComplete,
                Says("", "does nothing here; lists built on the scroll view use it"));
    type.Method("CalculateLayoutInputHorizontal", &ScrollRect::CalculateLayoutInputHorizontal,
                Says("", "does nothing: the scroll view states no size"));
    type.Method("CalculateLayoutInputVertical", &ScrollRect::CalculateLayoutInputVertical,
                Says("", "does nothing: the scroll view states no size"));
    type.Method("SetLayoutHorizontal", &ScrollRect::SetLayoutHorizontal,
                Says("", "measures the view and the content again"));
    type.Method("SetLayoutVertical", &ScrollRect::SetLayoutVertical,
                Says("", "measures the view and the content again"));
    type.Method("OnInitializePotentialDrag", &ScrollRect::OnInitializePotentialDrag,
                Says("eventData", "stops the content's motion as a press that may become a drag begins"));
    type.Method("OnBeginDrag", &ScrollRect::OnBeginDrag,
                Says("eventData", "starts a drag of the content with the pointer of eventData"));
    type.Method("OnDrag", &ScrollRect::OnDrag,
                Says("eventData", "moves the content with the dragging pointer"));
    type.Method("OnEndDrag", &ScrollRect::OnEndDrag, Says("eventData", "ends the drag; inertia takes over"));
    type.Method("OnScroll", &ScrollRect::OnScroll,
                Says("eventData", "scrolls the content by the wheel's movement in eventData"));
    type.Enum("MovementType",
              {{"Unrestricted", MovementType::Unrestricted},
               {"Elastic", MovementType::Elastic},
               {"Clamped", MovementType::Clamped}},
              Says("the values movementType takes"));
    type.Enum("ScrollbarVisibility",
              {{"Permanent", ScrollbarVisibility::Permanent},
               {"AutoHide", ScrollbarVisibility::AutoHide},
               {"AutoHideAndExpandViewport", ScrollbarVisibility::AutoHideAndExpandViewport}},
              Says("the values of the scroll bars' visibility"));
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
  // Gives each bar its size and position; offset is how far the content was past the edges, which
  // shortens the bar. A missing bar is skipped.
  virtual void UpdateScrollbars(const Vector2& offset);
  // Has to run after the comparison and the velocity measurement in LateUpdate, since both need
  // the older values. Without a content the position is recorded as zero.
  void UpdatePrevData();
  void UpdateScrollbarVisibility();
  // The content's true box in the view's space, before UpdateBounds grows it to the view's size; a
  // default Bounds without a content.
  Bounds GetContentBounds() const;

  // Where the pointer was when the drag began, in the view's space. Together with the next field
  // it fixes the drag: position = content start + (pointer now - pointer start).
  Vector2 pointer_start_local_{0};
  Vector2 content_start_position_{0};
  // A cache written by UpdateBounds. It goes stale as soon as either rectangle changes, so code
  // that reads it measures first.
  Bounds content_bounds_, view_bounds_;
  // In units a second, per axis. Filled by a drag with inertia, by the spring or by SetVelocity,
  // and cleared by a left press.
  Vector2 velocity_{0};
  // True from the left button's begin drag to its end or to disabling. While it is set, LateUpdate
  // applies neither spring nor inertia, so they do not work against the pointer.
  bool dragging_ = false;
  // The state at the last UpdatePrevData. LateUpdate compares against it to decide whether to
  // report, and takes the drag's speed from it.
  Vector2 prev_position_{0};
  Bounds prev_content_bounds_, prev_view_bounds_;

 private:
  // Adds or removes this view's listener for one axis; a null scrollbar is ignored.
  void Listen(Scrollbar* scrollbar, int axis, bool on);

  Handle<Scrollbar> horizontal_scrollbar_, vertical_scrollbar_;
  // One per axis, created when first needed and then reused. Each captures its axis and calls the
  // virtual SetNormalizedPosition, so a list's override is driven by the bar too.
  Callback<void(float)> listeners_[2];
};

// The scroll view's enumerations under their own names as well (`Engine.MovementType.Clamped`), as the lists'
// scripts name them.
struct MovementTypeNames {
  // Publishes the values as plain integers cast from the enumeration, so the numbers cannot drift
  // apart from it.
  static void Describe(auto& type) {
    using M = ScrollRect::MovementType;
    type.Named("MovementType");
    type.Constant("Unrestricted", static_cast<int>(M::Unrestricted),
                  Says("the content may move past the edges"));
    type.Constant("Elastic", static_cast<int>(M::Elastic),
                  Says("the content is held back by a rubber band and springs back"));
    type.Constant("Clamped", static_cast<int>(M::Clamped), Says("the content may not move past the edges"));
  }
};
// The same arrangement for the scroll bars' visibility; a value added to the enumeration needs a
// line here and one in ScrollRect::Describe.
struct ScrollbarVisibilityNames {
  static void Describe(auto& type) {
    using V = ScrollRect::ScrollbarVisibility;
    type.Named("ScrollbarVisibility");
    type.Constant("Permanent", static_cast<int>(V::Permanent), Says("the bar always shows"));
    type.Constant("AutoHide", static_cast<int>(V::AutoHide),
                  Says("the bar hides while the content fits the view"));
    type.Constant("AutoHideAndExpandViewport", static_cast<int>(V::AutoHideAndExpandViewport),
                  Says("the bar hides while the content fits, and the view widens into its place"));
  }
};

}  // namespace ormo::engine
