/*
 * Turns left clicks into button events and toggle flips, and keeps the toggles of a group
 * consistent. A toggle changes through Set, which refuses to turn off the last one on where the
 * group forbids it, and otherwise has the group turn the others off directly, without passing
 * through Set again. OnEnable puts a toggle on its group's list and OnDisable takes it off, while
 * group_ remembers the assignment in between.
 */
#include "engine/ui/controls/button.h"

namespace ormo::engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Press();
}

// Toggle.

void Toggle::Set(bool value, bool notify) {
  if (value == is_on_) return;
  // Within a group that allows no "none", the one that is on stays on.
  if (!value && registered_ && registered_->IsActive() && !registered_->allowAllOff && IsActive()) {
    bool other_on = false;
    for (Toggle* toggle : registered_->ActiveToggles()) other_on |= toggle != this;
    if (!other_on) return;
  }
  // Stored before the group is told, so listeners of the toggles going off already see this one
  // on; their events come before this toggle's own.
  is_on_ = value;
  if (value && registered_ && registered_->IsActive() && IsActive())
    registered_->NotifyToggleOn(*this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(is_on_);
}

void Toggle::ShowGraphic() {
  if (Graphic* shown = graphic_.get()) shown->CrossFadeAlpha(is_on_ ? 1.f : 0.f, 0, true);
}

void Toggle::SetGroup(ToggleGroup* group) {
  group_ = group;
  if (!IsActive()) return;
  // Leaves the old list first, so setting the same group twice does not list the toggle twice.
  if (ToggleGroup* old = registered_.get()) std::erase(old->toggles_, Handle<Toggle>(this));
  registered_ = group;
  if (group) {
    group->toggles_.emplace_back(this);
    // The newcomer wins: if it is on, the toggle that was on goes off and its listeners hear it.
    if (is_on_) group->NotifyToggleOn(*this);
    group->EnsureValidState();
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ToggleGroup* group = group_.get();
  group_ = nullptr;
  SetGroup(group);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* old = registered_.get()) std::erase(old->toggles_, Handle<Toggle>(this));
  registered_ = nullptr;
  Selectable::OnDisable();
}

// ToggleGroup.

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Handle<Toggle>& toggle : toggles_)
    if (Toggle* t = toggle.get(); t && t->isOn()) on.push_back(t);
  return on;
}

bool ToggleGroup::AnyOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool send_callback) {
  // Walks a copy, because a listener may disable or regroup a toggle and so change toggles_ during
  // the loop.
  for (const Handle<Toggle>& other : std::vector<Handle<Toggle>>(toggles_)) {
    Toggle* t = other.get();
    if (!t || t == &toggle || !t->isOn()) continue;
    t->is_on_ = false;
    t->ShowGraphic();
    if (send_callback) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::SwitchAllOff(bool send_callback) {
  const bool allowed = allowAllOff;
  // Lifted for the loop, since Set would otherwise refuse to turn off the last toggle that is on.
  allowAllOff = true;
  for (const Handle<Toggle>& toggle : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = toggle.get()) t->Set(false, send_callback);
  allowAllOff = allowed;
}

void ToggleGroup::EnsureValidState() {
  if (allowAllOff || AnyOn() || toggles_.empty()) return;
  if (Toggle* first = toggles_.front().get()) first->SetIsOn(true);
}

}  // namespace ormo::engine
