// Selectable: the base of the controls that respond to the pointer. It tracks whether the pointer is over
// it, pressing it, or has selected it, and shows that on its target graphic: by colour (a fade of the
// graphic's canvas renderer colour) or by sprite. A control is interactable when its own switch is on and
// no canvas group above it says otherwise. Main thread only.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/graphic.h"

namespace ormo::engine {

class UIImage;

// The tints for the ColorTint transition. ShowState picks one by state and multiplies it by
// colorMultiplier before the fade: a multiplier of 0.5 turns the pressed grey of 0.78 into 0.39.
struct StateColors {
  Color normalColor = kWhite;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  // Ignored by instant refreshes, which pass 0 instead, such as those from OnEnable and SetColors.
  float fadeDuration = 0.1f;  // seconds of real time

  // Compares the multiplier and the duration as well as the tints, with exact float equality.
  bool operator==(const StateColors&) const = default;
  // The quoted names are given apart from the member pointers, so renaming a field in C++ need not
  // change the name it is described under.
  static void Describe(auto& type) {
    type.Named("StateColors");
    type.Saved("normalColor", &StateColors::normalColor,
               Says("the tint while nothing happens, white unless set"));
    type.Saved("highlightedColor", &StateColors::highlightedColor,
               Says("the tint while the pointer is over the control"));
    type.Saved("pressedColor", &StateColors::pressedColor, Says("the tint while the control is pressed"));
    type.Saved("selectedColor", &StateColors::selectedColor, Says("the tint while the control is selected"));
    type.Saved("disabledColor", &StateColors::disabledColor,
               Says("the tint while the control is not interactable"));
    type.Saved("colorMultiplier", &StateColors::colorMultiplier, Says("multiplies every tint, 1 unless set"));
    type.Saved("fadeDuration", &StateColors::fadeDuration,
               Says("seconds of real time each tint fades over, 0.1 unless set"));
  }
};

// The sprites for the SpriteSwap transition. Normal has no entry here: ShowState passes a null
// override for it. They take effect when the target graphic is a UIImage, since other graphics
// have no override sprite to set through image().
struct StateSprites {
  AssetRef<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
  bool operator==(const StateSprites&) const = default;
  static void Describe(auto& type) {
    type.Named("StateSprites");
    type.Saved("highlightedSprite", &StateSprites::highlightedSprite,
               Says("the sprite shown while the pointer is over the control"));
    type.Saved("pressedSprite", &StateSprites::pressedSprite,
               Says("the sprite shown while the control is pressed"));
    type.Saved("selectedSprite", &StateSprites::selectedSprite,
               Says("the sprite shown while the control is selected"));
    type.Saved("disabledSprite", &StateSprites::disabledSprite,
               Says("the sprite shown while the control is not interactable"));
  }
};

// Keeps three flags (pointer inside, pointer down, selected) and derives the state from them on
// demand, so there is no stored state to fall out of step. A derived control that overrides a
// handler must call the base version, as Slider and Scrollbar do in OnPointerDown and OnEnable, or
// the flags and the graphic stop following the pointer.
class Selectable : public UIComponent,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  // ShowState has branches for ColorTint and SpriteSwap; None and Animation leave the graphic as
  // it is. Changing the transition doesn't undo what the previous one left on the graphic.
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  // The numbers are not a ranking: Disabled is the highest but is tested first, and Pressed is
  // tested before Selected.
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  Transition transition() const { return transition_; }
  void SetTransition(Transition value);
  const StateColors& colors() const { return colors_; }
  void SetColors(const StateColors& colors);
  // There is a getter but no setter: the sprites are filled through the saved entry in Describe.
  const StateSprites& stateSprites() const { return state_sprites_; }
  Graphic* targetGraphic() const { return target_graphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  // Null when there is no target or when the target is some other kind of Graphic, because it is a
  // dynamic cast of the target and not a field of its own.
  UIImage* image() const;
  void SetImage(UIImage* image);

  // Interactable, and allowed by the canvas groups above.
  virtual bool IsInteractable() const;
  // Asks the virtual IsInteractable, so a control that overrides that also changes when it shows
  // as Disabled.
  SelectionState currentSelectionState() const;
  // Reads the flags without asking IsInteractable, so it can be true while currentSelectionState
  // gives Disabled.
  bool IsPressed() const { return IsActive() && pointer_down_ && pointer_inside_; }
  // Goes through the event system and leaves has_selection_ alone; that flag changes in OnSelect
  // and OnDeselect. Without a current event system it does nothing.
  void Select();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // IsInteractable depends on the canvas groups above, which can change without any setter here
  // being called, so the state has to be worked out again.
  void OnGroupChanged() override;

  static void Describe(auto& type) {
    type.Named("Selectable");
    type.Base(of<UIComponent>);
    // Saved entries name the fields themselves, while the properties further down go through the
    // setters. A value written by a script therefore refreshes the graphic at once, and one
    // written straight to a field shows at the next refresh, at the latest the one in OnEnable.
    type.Saved("interactable", &Selectable::interactable_,
               Says("whether the control takes input, as content stores it"));
    type.Saved("transition", &Selectable::transition_,
               Says("how the control shows its state, as content stores it"));
    type.Saved("colors", &Selectable::colors_, Says("the tints of its states, as content stores them"));
    type.Saved("stateSprites", &Selectable::state_sprites_,
               Says("the sprites of its states, as content gives them"));
    type.Saved("targetGraphic", &Selectable::target_graphic_,
               Says("the graphic that shows its state, as content gives it"));
    type.Property(
        "interactable", &Selectable::interactable, &Selectable::SetInteractable,
        Says("whether the control takes input; when false it shows its disabled state; true unless set"));
    type.Property(
        "transition", &Selectable::transition, &Selectable::SetTransition,
        Says("how the control shows its state on targetGraphic: None, ColorTint (the default) fades the "
             "graphic's tint, SpriteSwap swaps the image's sprite; Animation shows nothing"));
    type.Property(
        "colors", &Selectable::colors, &Selectable::SetColors,
        Says("a copy of the tints of its states (a StateColors); set a changed copy back to change them"));
    type.Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic,
                  Says("the graphic that shows the control's state"));
    // Shares its storage with targetGraphic: setting either replaces the other, and setting nil
    // here clears the target.
    type.Property("image", &Selectable::image, &Selectable::SetImage,
                  Says("targetGraphic when it is an Image, or nil; setting one makes it the target"));
    type.Method(
        "IsInteractable", &Selectable::IsInteractable,
        Says("", "true when the control is interactable and no canvas group above it says otherwise"));
    type.Method("IsPressed", &Selectable::IsPressed,
                Says("", "true while the pointer holds the control down and stays over it"));
    type.Method("Select", &Selectable::Select,
                Says("", "makes this control the event system's selected object"));
    // Scripts reach the same handlers as real pointer events, so the same rules hold: an eventData
    // with another button than the left does nothing, and a press needs a matching OnPointerUp to
    // end it.
    type.Method("OnPointerDown", &Selectable::OnPointerDown,
                Says("eventData", "acts as if the pointer of eventData went down on the control: a left "
                                  "button selects it and shows it pressed"));
    type.Method("OnPointerUp", &Selectable::OnPointerUp,
                Says("eventData", "acts as if the pointer of eventData was released"));
    type.Method("OnPointerEnter", &Selectable::OnPointerEnter,
                Says("eventData", "acts as if the pointer entered the control: it shows as highlighted"));
    type.Method("OnPointerExit", &Selectable::OnPointerExit,
                Says("eventData", "acts as if the pointer left the control"));
    type.Enum("Transition",
              {{"None", Transition::None},
               {"ColorTint", Transition::ColorTint},
               {"SpriteSwap", Transition::SpriteSwap},
               {"Animation", Transition::Animation}},
              Says("the values transition takes"));
  }

 protected:
  // Shows the state; `instant` skips the fade.
  virtual void ShowState(SelectionState state, bool instant);
  // Skipped while the control is inactive. The default lets the tint fade; pass true when the look
  // itself was changed, so that the new look doesn't fade in from the old one.
  void RefreshState(bool instant = false);

 private:
  // The control's own switch. It can be true while IsInteractable is false, when a canvas group
  // forbids input.
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  StateColors colors_;
  StateSprites state_sprites_;
  // May be empty, so ShowState and OnDisable test it before use. Awake and OnEnable fill an empty
  // one with a Graphic found through GetComponent.
  Handle<Graphic> target_graphic_;
  // Passing state that Describe doesn't list as saved. OnDisable clears all three together.
  bool pointer_inside_ = false, pointer_down_ = false, has_selection_ = false;
};

}  // namespace ormo::engine
