// Slider and Scrollbar: selectables that a pointer drags along one axis. A slider sets a value between a
// minimum and a maximum (optionally whole numbers) and stretches its fill and moves its handle; a scrollbar
// sets a value from 0 to 1 and sizes its handle to the visible share (`size`), optionally in steps. Both
// send onValueChanged when the value changes. Main thread only.
#pragma once

#include "engine/describe/saved.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/ui_event.h"

namespace ormo::engine {

class RectTransform;

// The numbers matter to the layout code: halving one gives the axis (0 and 1 give 0, 2 and 3 give
// 1), and CheckedSliderDirection takes TopToBottom as the upper limit. Adding or reordering values
// means changing that arithmetic and Reversed as well.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// The direction picks an axis of a two-vector, so a number outside the four raises instead of reaching
// the layout: from scripts and from content alike.
SliderDirection CheckedSliderDirection(long long direction);

// Gives the direction its own loading, so that a stored number passes through
// CheckedSliderDirection. The saved entries below point at the direction_ fields themselves, so
// the check in SetDirection would not see it.
template <>
struct SavedValue<SliderDirection> {
  static void Load(const Json& value, SliderDirection& out, LoadContext& context) {
    long long number = 0;
    SavedValue<long long>::Load(value, number, context);
    // Throws before the assignment, so a number out of range leaves `out` as it was.
    out = CheckedSliderDirection(number);
  }
  // Copied without a check, because loading and SetDirection have already checked what a control
  // holds.
  static void Copy(const SliderDirection& from, SliderDirection& to, CopyContext&) { to = from; }
};

// Both classes show the direction to scripts as their own nested enumeration.
void DescribeSliderDirection(auto& type) {
  type.Enum("Direction",
            {{"LeftToRight", SliderDirection::LeftToRight},
             {"RightToLeft", SliderDirection::RightToLeft},
             {"BottomToTop", SliderDirection::BottomToTop},
             {"TopToBottom", SliderDirection::TopToBottom}},
            Says("the ways the control runs: LeftToRight, RightToLeft, BottomToTop, TopToBottom; another "
                 "number is an error"));
}

// Holds a value between two limits and shows it through two optional rectangles, a fill and a
// handle. Changes of value go through Set, whether they come from code, a script or the pointer,
// so limiting, rounding, redrawing and notifying stay in one place. The handle is a point on its
// parent here: unlike the scrollbar's, its length plays no part in the mapping.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  // Invoked from Set alone, with the limited and rounded value, and not when the value stays the
  // same.
  UIEvent<float> onValueChanged;

  RectTransform* fillRect() const { return fill_rect_.get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handle_rect_.get(); }
  void SetHandleRect(RectTransform* rect);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection direction);
  float minValue() const { return min_; }
  void SetMinValue(float value);
  float maxValue() const { return max_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool value);
  float value() const { return value_; }
  // Fires onValueChanged if the limited value differs from the present one. A listener may set the
  // value again: the call ends when the value no longer changes.
  void SetValue(float value) { Set(value, true); }
  // Limits, rounds and redraws just as SetValue does. Useful for showing a value that came from
  // elsewhere without sending it back there.
  void SetValueQuietly(float value) { Set(value, false); }
  float normalizedValue() const;
  // The share is clamped to 0 to 1 and then mapped: 0.25 between 10 and 20 sets 12.5, or 13 with
  // whole numbers on.
  void SetNormalizedValue(float value);

  // Pairs the event with the slider that owns it, for the script property below.
  UIEventRef<float> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  // Clears the flag before a drag starts, so the slider asks for no minimum movement and small
  // adjustments count.
  void OnInitializePotentialDrag(PointerEventData& data) override { data.waitForDragThreshold = false; }
  void OnEnable() override;
  // Works from value_ alone, so it can run at any time; SetAnchorsAlong writes nothing when the
  // anchors already fit.
  void OnRectSizeChanged() override { UpdateVisuals(); }

  static void Describe(auto& type) {
    type.Named("Slider");
    type.Base(of<Selectable>);
    type.Saved("fillRect", &Slider::fill_rect_,
               Says("the rectangle stretched to show the value, as content gives it"));
    type.Saved("handleRect", &Slider::handle_rect_,
               Says("the rectangle moved to show the value, as content gives it"));
    type.Saved("direction", &Slider::direction_, Says("which way the slider runs, as content stores it"));
    type.Saved("minValue", &Slider::min_, Says("the least value, as content stores it"));
    type.Saved("maxValue", &Slider::max_, Says("the greatest value, as content stores it"));
    type.Saved("wholeNumbers", &Slider::whole_numbers_,
               Says("whether the value is rounded to whole numbers, as content stores it"));
    // Goes into the field unlimited, as do the limits; OnEnable then fits the value to them
    // without firing the event.
    type.Saved("value", &Slider::value_, Says("the value it starts with, as content stores it"));
    type.Property("fillRect", &Slider::fillRect, &Slider::SetFillRect,
                  Says("the rectangle stretched from the start up to the value"));
    type.Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect,
                  Says("the rectangle moved to the value, which the pointer drags"));
    type.Property("direction", &Slider::direction, &Slider::SetDirection,
                  Says("which way the slider runs, a Direction; LeftToRight unless set"));
    type.Property("minValue", &Slider::minValue, &Slider::SetMinValue, Says("the least value, 0 unless set"));
    type.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue,
                  Says("the greatest value, 1 unless set"));
    type.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers,
                  Says("whether the value is rounded to whole numbers"));
    type.Property(
        "value", &Slider::value, &Slider::SetValue,
        Says("the value, held within minValue and maxValue; setting another value fires onValueChanged"));
    // Derived from the value and the limits, with no storage of its own, so it shifts when a limit
    // changes. It reads 0 when the two limits are equal.
    type.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue,
                  Says("the value as a share of the way from minValue to maxValue, from 0 to 1"));
    type.Property("onValueChanged", &Slider::onValueChangedRef,
                  Says("the change event: listeners are called as f(value) each time the value changes"));
    type.Method("SetValueQuietly", &Slider::SetValueQuietly,
                Says("value", "sets the value without firing onValueChanged"));
    DescribeSliderDirection(type);
  }

 private:
  // The one place besides loading that writes value_. It redraws even when the value is unchanged,
  // because the limits may have moved.
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  // The parent of the handle, or of the fill when there is no handle. Null when neither is set or
  // that parent is no RectTransform, and dragging then does nothing.
  RectTransform* DragArea() const;

  // Either may be empty: SetAnchorsAlong skips a null rectangle, so a slider with just a fill or
  // just a handle works.
  Handle<RectTransform> fill_rect_, handle_rect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  // Not kept in order: Set sorts them, and with a minimum of 10 and a maximum of 0 a share of 0.25
  // gives 7.5.
  float min_ = 0, max_ = 1;
  bool whole_numbers_ = false;
  float value_ = 0;
  // Written at each left or other press that reaches OverHandle and read through the whole drag
  // that follows. Zero when the press missed the handle.
  Vector2 offset_{0};  // from the handle's centre to where it was grabbed
};

// Holds a position from 0 to 1 and a handle whose length is a share of the bar. It differs from
// Slider in what a press does: beside the handle it moves one page, not straight to the pointer.
// That is why it also handles the start of a drag, where it takes the grab offset.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  // Carries the snapped value, and fires when that changes, not when the raw position does.
  UIEvent<float> onValueChanged;

  RectTransform* handleRect() const { return handle_rect_.get(); }
  void SetHandleRect(RectTransform* rect);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection direction);
  // The snapped position when there is more than one step, else the raw one. Use this and not
  // value_ wherever the position is shown or compared.
  float value() const;
  void SetValue(float value) { Set(value, true); }
  // Stores the position and moves the handle as SetValue does, leaving out the event.
  void SetValueQuietly(float value) { Set(value, false); }
  float size() const { return size_; }
  // Clamped to 0 to 1. It moves the handle's edges but not the value, so onValueChanged stays
  // silent.
  void SetSize(float size);
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps);
  // 0 for the horizontal directions, 1 for the vertical ones.
  int axis() const { return int(direction_) / 2; }

  UIEventRef<float> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  // As in Slider, the drag asks for no minimum movement.
  void OnInitializePotentialDrag(PointerEventData& data) override { data.waitForDragThreshold = false; }
  void OnEnable() override;
  void OnRectSizeChanged() override { UpdateVisuals(); }

  static void Describe(auto& type) {
    type.Named("Scrollbar");
    type.Base(of<Selectable>);
    type.Saved("handleRect", &Scrollbar::handle_rect_,
               Says("the rectangle that shows the visible part, as content gives it"));
    type.Saved("direction", &Scrollbar::direction_,
               Says("which way the scrollbar runs, as content stores it"));
    type.Saved("value", &Scrollbar::value_, Says("the position it starts at, as content stores it"));
    type.Saved("size", &Scrollbar::size_, Says("the handle's share of the bar, as content stores it"));
    type.Saved("numberOfSteps", &Scrollbar::steps_,
               Says("the steps the value moves in, as content stores it"));
    type.Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect,
                  Says("the rectangle sized to size and moved to the value, which the pointer drags"));
    type.Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection,
                  Says("which way the scrollbar runs, a Direction; LeftToRight unless set"));
    type.Property("value", &Scrollbar::value, &Scrollbar::SetValue,
                  Says("the position from 0 to 1 (in steps when numberOfSteps is above 1); setting another "
                       "value fires onValueChanged"));
    // Also the length of one page: a press beside the handle moves the value by this much.
    type.Property("size", &Scrollbar::size, &Scrollbar::SetSize,
                  Says("the handle's share of the bar, from 0 to 1: the visible share of what it scrolls"));
    // The positions include both ends, so 5 of them lie 0.25 apart.
    type.Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps,
                  Says("the number of positions the value snaps to; 0 or 1 lets it move freely"));
    type.Property("onValueChanged", &Scrollbar::onValueChangedRef,
                  Says("the change event: listeners are called as f(value) each time the value changes"));
    type.Method("SetValueQuietly", &Scrollbar::SetValueQuietly,
                Says("value", "sets the position without firing onValueChanged"));
    DescribeSliderDirection(type);
  }

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  // The handle's parent, or null without a handle; there is no fill to fall back on.
  RectTransform* DragArea() const;

  Handle<RectTransform> handle_rect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  // value_ is the position before snapping, so changing the number of steps loses nothing. The
  // default size covers a fifth of the bar and leaves 0.8 of it for travel.
  float value_ = 0, size_ = 0.2f;
  // SetNumberOfSteps raises a negative count to 0. Both 0 and 1 mean no snapping.
  int steps_ = 0;
  // From the handle's centre to the pointer at the start of the drag, or zero when the drag began
  // off the handle.
  Vector2 offset_{0};
};

}  // namespace ormo::engine
