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

struct StateColors {
  Color normalColor = kWhite;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time

  bool operator==(const StateColors&) const = default;
  static void Describe(auto& type) {
    type.Named("StateColors");
    type.Saved("normalColor", &StateColors::normalColor);
    type.Saved("highlightedColor", &StateColors::highlightedColor);
    type.Saved("pressedColor", &StateColors::pressedColor);
    type.Saved("selectedColor", &StateColors::selectedColor);
    type.Saved("disabledColor", &StateColors::disabledColor);
    type.Saved("colorMultiplier", &StateColors::colorMultiplier);
    type.Saved("fadeDuration", &StateColors::fadeDuration);
  }
};

struct StateSprites {
  AssetRef<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
  bool operator==(const StateSprites&) const = default;
  static void Describe(auto& type) {
    type.Named("StateSprites");
    type.Saved("highlightedSprite", &StateSprites::highlightedSprite);
    type.Saved("pressedSprite", &StateSprites::pressedSprite);
    type.Saved("selectedSprite", &StateSprites::selectedSprite);
    type.Saved("disabledSprite", &StateSprites::disabledSprite);
  }
};

class Selectable : public UIComponent,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  Transition transition() const { return transition_; }
  void SetTransition(Transition value);
  const StateColors& colors() const { return colors_; }
  void SetColors(const StateColors& colors);
  const StateSprites& stateSprites() const { return state_sprites_; }
  Graphic* targetGraphic() const { return target_graphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  UIImage* image() const;
  void SetImage(UIImage* image);

  // Interactable, and allowed by the canvas groups above.
  virtual bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool IsPressed() const { return IsActive() && pointer_down_ && pointer_inside_; }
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
  void OnGroupChanged() override;

  static void Describe(auto& type) {
    type.Named("Selectable");
    type.Base(of<UIComponent>);
    type.Saved("interactable", &Selectable::interactable_);
    type.Saved("transition", &Selectable::transition_);
    type.Saved("colors", &Selectable::colors_);
    type.Saved("stateSprites", &Selectable::state_sprites_);
    type.Saved("targetGraphic", &Selectable::target_graphic_);
    type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    type.Property("transition", &Selectable::transition, &Selectable::SetTransition);
    type.Property("colors", &Selectable::colors, &Selectable::SetColors);
    type.Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
    type.Property("image", &Selectable::image, &Selectable::SetImage);
    type.Method("IsInteractable", &Selectable::IsInteractable);
    type.Method("IsPressed", &Selectable::IsPressed);
    type.Method("Select", &Selectable::Select);
    type.Method("OnPointerDown", &Selectable::OnPointerDown);
    type.Method("OnPointerUp", &Selectable::OnPointerUp);
    type.Method("OnPointerEnter", &Selectable::OnPointerEnter);
    type.Method("OnPointerExit", &Selectable::OnPointerExit);
    type.Enum("Transition", {{"None", Transition::None},
                             {"ColorTint", Transition::ColorTint},
                             {"SpriteSwap", Transition::SpriteSwap},
                             {"Animation", Transition::Animation}});
  }

 protected:
  // Shows the state; `instant` skips the fade.
  virtual void ShowState(SelectionState state, bool instant);
  void RefreshState(bool instant = false);

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  StateColors colors_;
  StateSprites state_sprites_;
  Handle<Graphic> target_graphic_;
  bool pointer_inside_ = false, pointer_down_ = false, has_selection_ = false;
};

}  // namespace ormo::engine
