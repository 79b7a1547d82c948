/*
 * Gives a button, toggle or dropdown press feedback by scaling a transform, and runs the listed
 * actions on a click. Awake finds the control and saves the rest scale and colours that later
 * methods return to. OnPointerDown applies the pressed size; OnPointerUp brings the target back
 * and counts a release near the press as a click, while OnPointerClick covers the other clicks.
 * isUpClicked links the two, so one press does not run the actions twice.
 */
#include "ui/binding/button_click_effect.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/logger.h"
#include "engine/base/global.h"

namespace ormo::ui {
namespace {

Global<ButtonClickEffect::SoundAction> sound_action;

constexpr float kPressSeconds = 0.2f, kBounceSeconds = 0.15f;

}  // namespace

ButtonClickEffect::SoundAction& ButtonClickEffect::PlaySoundAction() { return *sound_action; }

void ButtonClickEffect::Awake() {
  btn = GetComponent<engine::Button>();
  if (!btn) tgl = GetComponent<engine::Toggle>();
  if (!btn && !tgl) uiDropdown = GetComponent<engine::Dropdown>();
  text = sceneObject().GetComponentInChildren<engine::Text>();
  if (engine::Text* label = text.get()) {
    initColor = label->color();
    outline = label->GetComponent<engine::Outline>();
    if (engine::Outline* line = outline.get()) initOutlineColor = line->effectColor();
  }
  initScale = transform().localScale();
  scaleTf = controllTransform ? controllTransform.get() : &transform();
}

// A press cut off by disabling the object would otherwise leave the target at its pressed size.
void ButtonClickEffect::OnEnable() {
  if (engine::Transform* target = scaleTf.get()) target->SetLocalScale(initScale);
}

void ButtonClickEffect::OnDestroy() {
  action_.clear();
  if (engine::Button* button = btn.get()) button->onClick.RemoveAllListeners();
  if (tweener) tweener->Kill();
}

bool ButtonClickEffect::ControlUsable() const {
  const engine::Selectable* control = btn   ? static_cast<engine::Selectable*>(btn.get())
                                      : tgl ? static_cast<engine::Selectable*>(tgl.get())
                                            : static_cast<engine::Selectable*>(uiDropdown.get());
  return control && control->enabled() && control->IsInteractable();
}

void ButtonClickEffect::PlayScale(std::shared_ptr<engine::Sequence> sequence) {
  // Two running sequences would both write the target's scale, so the old one is stopped first.
  if (tweener && tweener->IsActive() && tweener->IsPlaying()) tweener->Kill();
  tweener = std::move(sequence);
}

void ButtonClickEffect::OnPointerDown(engine::PointerEventData& data) {
  // Set before the early return, since OnPointerUp compares positions even when the control is
  // unusable.
  isUpClicked = false;
  posDown = data.position;
  engine::Transform* target = scaleTf.get();
  if (!ControlUsable() || !target) return;
  // A rest scale of 2 with a pressDownScale of 0.9 gives 1.8.
  const Vector3 pressed = initScale * pressDownScale;
  if (isToTween) {
    auto sequence = engine::Tween::MakeSequence();
    sequence->Append(engine::Tween::Scale(target, pressed, kPressSeconds));
    PlayScale(sequence);
  } else {
    target->SetLocalScale(pressed);
  }
}

void ButtonClickEffect::OnPointerUp(engine::PointerEventData& data) {
  posUp = data.position;
  engine::Transform* target = scaleTf.get();
  if (target) {
    if (isToTween && ControlUsable()) {
      auto sequence = engine::Tween::MakeSequence();
      if (pressDownScale < 1) {
        // A press that shrinks bounces past the rest size on the way back.
        sequence->Append(engine::Tween::Scale(target, Vector3(1 + (1 - pressDownScale) / 2), kBounceSeconds));
        sequence->Append(engine::Tween::Scale(target, initScale, kBounceSeconds));
      } else {
        sequence->Append(engine::Tween::Scale(target, initScale, kPressSeconds));
      }
      PlayScale(sequence);
    } else {
      // Reached without tweening or when the control is unusable at release; a press tween left
      // running would overwrite the scale set here.
      if (tweener && tweener->IsActive() && tweener->IsPlaying()) tweener->Kill();
      target->SetLocalScale(initScale);
    }
  }
  // Both axes must stay strictly under the limit, so a move of exactly kClickSlop on one axis
  // leaves the click to OnPointerClick.
  if (std::abs(posUp.x - posDown.x) < kClickSlop && std::abs(posUp.y - posDown.y) < kClickSlop) {
    isUpClicked = true;
    Click();
  }
}

void ButtonClickEffect::OnPointerClick(engine::PointerEventData&) {
  if (!isUpClicked) Click();
}

void ButtonClickEffect::RunActions() {
  const std::vector<Action> actions = action_;  // an action may add or remove actions
  for (const Action& action : actions)
    if (const std::optional<std::string> failure = action.Try())
      core::Logger::LogError("ButtonClickEffect Invoke:" + *failure);
}

void ButtonClickEffect::Click() {
  // The actions need a usable button, so for a toggle or dropdown a click comes down to the sound.
  if (engine::Button* button = btn.get(); button && button->enabled() && button->IsInteractable())
    RunActions();
  if (!eventName.empty() && PlaySoundAction()) PlaySoundAction()(eventName, bankName);
}

// Runs the actions whatever the button's state, and without the sound.
void ButtonClickEffect::Invoke() { RunActions(); }

void ButtonClickEffect::AddClickListener(Action action) { action_.push_back(std::move(action)); }

void ButtonClickEffect::RemoveClickListener(Action action) {
  // Removes the first match alone; an action added twice has to be removed twice.
  for (auto it = action_.begin(); it != action_.end(); ++it)
    if (*it == action) {
      action_.erase(it);
      return;
    }
}

void ButtonClickEffect::SetButtonEnabled(bool bIsEnable) {
  // Looked up again for a call that comes before Awake or a button added after it.
  if (!btn) btn = GetComponent<engine::Button>();
  engine::Button* button = btn.get();
  if (!button) return;
  button->SetInteractable(bIsEnable);
  if (!isGrayTrans) return;
  if (engine::Text* label = text.get()) label->SetColor(bIsEnable ? initColor : kGrayText);
  if (engine::Outline* line = outline.get())
    line->SetEffectColor(bIsEnable ? initOutlineColor : kGrayOutline);
}

}  // namespace ormo::ui
