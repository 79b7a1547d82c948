/*
 * Reduces pointer, selection and interactability changes to one state and shows that state on a
 * target graphic. The event handlers set or clear a flag and call RefreshState, which works the
 * state out afresh and hands it to ShowState. The setters for transition, colours and target take
 * the same route but skip the fade. RefreshState does nothing while the control is inactive, so
 * OnEnable refreshes again to catch up with changes made meanwhile.
 */
#include "engine/ui/controls/selectable.h"

#include "engine/ui/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {
namespace {}  // namespace

void Selectable::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  // interactable_ is already false here, so a refresh set off by losing the selection resolves to
  // Disabled.
  if (!value && EventSystem::current() && EventSystem::current()->currentSelection() == &sceneObject())
    EventSystem::current()->SetSelection(nullptr);
  RefreshState();
}

void Selectable::SetTransition(Transition value) {
  transition_ = value;
  RefreshState(true);
}

void Selectable::SetColors(const StateColors& colors) {
  colors_ = colors;
  RefreshState(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_graphic_ = graphic;
  RefreshState(true);
}

UIImage* Selectable::image() const { return dynamic_cast<UIImage*>(target_graphic_.get()); }
void Selectable::SetImage(UIImage* image) { SetTargetGraphic(image); }

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableAt(sceneObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority. A selected control held under the pointer is Pressed;
  // drag off it while holding and it falls back to Selected, or to Normal if it has no selection.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_down_ && pointer_inside_) return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
  if (!IsActive()) return;
  ShowState(currentSelectionState(), instant);
}

void Selectable::ShowState(SelectionState state, bool instant) {
  if (transition_ == Transition::ColorTint) {
    Graphic* graphic = target_graphic_.get();
    if (!graphic) return;
    Color color = colors_.normalColor;
    switch (state) {
      case SelectionState::Normal:
        break;
      case SelectionState::Highlighted:
        color = colors_.highlightedColor;
        break;
      case SelectionState::Pressed:
        color = colors_.pressedColor;
        break;
      case SelectionState::Selected:
        color = colors_.selectedColor;
        break;
      case SelectionState::Disabled:
        color = colors_.disabledColor;
        break;
    }
    graphic->CrossFadeColor(color * colors_.colorMultiplier, instant ? 0 : colors_.fadeDuration, true, true);
  } else if (transition_ == Transition::SpriteSwap) {
    UIImage* target = image();
    if (!target) return;
    // Normal has no sprite of its own, so null is passed on as the override, as it is for a state
    // whose sprite is unset.
    Sprite* sprite = nullptr;
    if (state == SelectionState::Highlighted) sprite = state_sprites_.highlightedSprite.get();
    if (state == SelectionState::Pressed) sprite = state_sprites_.pressedSprite.get();
    if (state == SelectionState::Selected) sprite = state_sprites_.selectedSprite.get();
    if (state == SelectionState::Disabled) sprite = state_sprites_.disabledSprite.get();
    target->SetOverrideSprite(sprite);
  }
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::current()) system->SetSelection(&sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
  // OnPointerUp filters the same way, so releasing another button doesn't end a left press.
  if (data.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when not interactable, so a control enabled while still held under the pointer
  // shows as Pressed.
  pointer_down_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  pointer_down_ = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  RefreshState();
}

void Selectable::OnSelect() {
  has_selection_ = true;
  RefreshState();
}

void Selectable::OnDeselect() {
  has_selection_ = false;
  RefreshState();
}

void Selectable::Awake() {
  if (!target_graphic_) target_graphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (!target_graphic_) target_graphic_ = GetComponent<Graphic>();
  RefreshState(true);
}

void Selectable::OnDisable() {
  // The flags start clear at the next enable, whatever the pointer was doing when the control went
  // away.
  pointer_inside_ = pointer_down_ = has_selection_ = false;
  // Sets the tint directly because RefreshState returns early for an inactive control.
  if (Graphic* graphic = target_graphic_.get(); graphic && transition_ == Transition::ColorTint)
    graphic->CrossFadeColor(colors_.normalColor, 0, true, true);
}

void Selectable::OnGroupChanged() { RefreshState(); }

}  // namespace ormo::engine
