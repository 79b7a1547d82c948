// Button: a selectable that fires onClick when it is clicked (pressed and released over it) while
// interactable. Main thread only.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/ui_event.h"

namespace ormo::engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  UIEventRef<> onClickRef() { return {this, &onClick}; }
  void OnPointerClick(PointerEventData& data) override;
  // Clicks it, as a press and release would, when it is active and interactable.
  void Press();

  static void Describe(auto& type) {
    type.Named("Button");
    type.Base(of<Selectable>);
    type.Property("onClick", &Button::onClickRef);
    type.Method("OnPointerClick", &Button::OnPointerClick);
    type.Method("Press", &Button::Press);
  }
};

// Toggle: on or off, flipped by a click; within a ToggleGroup at most one is on (one is always on unless
// the group allows none). `graphic` shows while it is on.
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool value) { Set(value, true); }
  // Without sending onValueChanged.
  void SetOnQuietly(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);

  UIEventRef<bool> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Toggle");
    type.Base(of<Selectable>);
    type.Saved("isOn", &Toggle::is_on_);
    type.Saved("group", &Toggle::group_);
    type.Saved("graphic", &Toggle::graphic_);
    type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    type.Property("group", &Toggle::group, &Toggle::SetGroup);
    type.Property("graphic", &Toggle::graphic, &Toggle::SetGraphic);
    type.Property("onValueChanged", &Toggle::onValueChangedRef);
    type.Method("SetOnQuietly", &Toggle::SetOnQuietly);
    type.Method("OnPointerClick", &Toggle::OnPointerClick);
  }

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool is_on_ = true;
  Handle<ToggleGroup> group_;
  Handle<Graphic> graphic_;
  Handle<ToggleGroup> registered_;
};

class ToggleGroup : public UIComponent {
 public:
  bool allowAllOff = false;

  bool AnyOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SwitchAllOff(bool send_callback = true);
  // Another toggle of the group went on: the others go off.
  void NotifyToggleOn(Toggle& toggle, bool send_callback = true);
  void EnsureValidState();

  void OnEnable() override { EnsureValidState(); }

  static void Describe(auto& type) {
    type.Named("ToggleGroup");
    type.Base(of<UIComponent>);
    type.Saved("allowAllOff", &ToggleGroup::allowAllOff);
    type.Field("allowAllOff", &ToggleGroup::allowAllOff);
    type.Method("AnyOn", &ToggleGroup::AnyOn);
    type.Method("SwitchAllOff", &ToggleGroup::SwitchAllOff, Defaults(true));
  }

 private:
  friend class Toggle;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace ormo::engine
