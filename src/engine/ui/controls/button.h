// Button: a selectable that fires onClick when it is clicked (pressed and released over it) while
// interactable. Main thread only.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/ui_event.h"

namespace ormo::engine {

// Both ways to click end in Press, which checks that the button is active and interactable;
// OnPointerClick adds only the test for the left button.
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
    type.Property("onClick", &Button::onClickRef,
                  Says("the click event: `button.onClick:AddListener(f)` calls f() each time the button is "
                       "clicked (pressed and released over it) while interactable"));
    type.Method("OnPointerClick", &Button::OnPointerClick,
                Says("eventData",
                     "acts as if the pointer of eventData clicked the button: a left click fires onClick "
                     "when it is active and interactable"));
    type.Method(
        "Press", &Button::Press,
        Says("", "clicks the button, as a press and release would, when it is active and interactable"));
  }
};

// Toggle: on or off, flipped by a click; within a ToggleGroup at most one is on (one is always on unless
// the group allows none). `graphic` shows while it is on.
class ToggleGroup;

// The toggle enforces its group's rules itself, at the moment it changes or joins. It holds the
// group twice, once as assigned and once as joined, because a disabled toggle keeps its assignment
// but must not count as a member.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  // Setting the present value does nothing and fires nothing. Turning off can be refused by the
  // group, so isOn() may still be true afterwards.
  void SetIsOn(bool value) { Set(value, true); }
  // Without sending onValueChanged.
  void SetOnQuietly(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  // On an inactive toggle this only stores the group; joining, with its effect on the other
  // toggles, waits for OnEnable.
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);

  UIEventRef<bool> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  // Leaves the group's list but keeps is_on_ and group_, so the toggle returns with the same state
  // and joins at the end of the list.
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("Toggle");
    type.Base(of<Selectable>);
    // Names the field itself, unlike the isOn property, which goes through SetIsOn. OnEnable later
    // joins the group and brings the graphic in line with the value.
    type.Saved("isOn", &Toggle::is_on_, Says("whether the toggle starts on, as content stores it"));
    type.Saved("group", &Toggle::group_, Says("the group it belongs to, as content gives it"));
    type.Saved("graphic", &Toggle::graphic_, Says("the graphic shown while it is on, as content gives it"));
    type.Property(
        "isOn", &Toggle::isOn, &Toggle::SetIsOn,
        Says("whether the toggle is on; setting it fires onValueChanged when the value changes and turns the "
             "group's others off; the last one on in a group that does not allowAllOff stays on"));
    type.Property("group", &Toggle::group, &Toggle::SetGroup,
                  Says("the ToggleGroup it belongs to, in which at most one toggle is on; nil for none"));
    type.Property("graphic", &Toggle::graphic, &Toggle::SetGraphic,
                  Says("the graphic shown while the toggle is on"));
    type.Property(
        "onValueChanged", &Toggle::onValueChangedRef,
        Says("the change event: listeners are called as f(isOn) each time the toggle turns on or off"));
    type.Method("SetOnQuietly", &Toggle::SetOnQuietly,
                Says("value", "turns the toggle on or off without firing onValueChanged"));
    type.Method("OnPointerClick", &Toggle::OnPointerClick,
                Says("eventData",
                     "acts as if the pointer of eventData clicked the toggle: a left click flips it when it "
                     "is active and interactable"));
  }

 private:
  // The group writes is_on_ and calls ShowGraphic directly when it turns a toggle off; going
  // through Set would run the check for the last one on again.
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool is_on_ = true;
  // The group as assigned, kept while the toggle is disabled.
  Handle<ToggleGroup> group_;
  Handle<Graphic> graphic_;
  // The group whose list holds this toggle now, null while it is disabled. Set consults this one,
  // so changing a toggle that has not joined leaves the others alone.
  Handle<ToggleGroup> registered_;
};

// Keeps the list of joined toggles and switches them on request; it does not watch them, so the
// toggles must report their changes to it.
class ToggleGroup : public UIComponent {
 public:
  // Read when a toggle is about to go off and in EnsureValidState; changing it does not by itself
  // switch a toggle.
  bool allowAllOff = false;

  bool AnyOn() const;
  // In the order of joining, and only those that are on; handles that no longer resolve are
  // skipped.
  std::vector<Toggle*> ActiveToggles() const;
  void SwitchAllOff(bool send_callback = true);
  // Another toggle of the group went on: the others go off.
  void NotifyToggleOn(Toggle& toggle, bool send_callback = true);
  // With none on and allowAllOff false, turns on the toggle that joined first, through SetIsOn, so
  // its listeners hear it. An empty group is left as it is.
  void EnsureValidState();

  // Toggle::Set skips the group's rules while the group is inactive, so its toggles may all have
  // gone off in that time.
  void OnEnable() override { EnsureValidState(); }

  static void Describe(auto& type) {
    type.Named("ToggleGroup");
    type.Base(of<UIComponent>);
    type.Saved("allowAllOff", &ToggleGroup::allowAllOff,
               Says("whether all toggles may be off, as content stores it"));
    type.Field(
        "allowAllOff", &ToggleGroup::allowAllOff,
        Says("whether all its toggles may be off at once; when false one is always on; false unless set"));
    type.Method("AnyOn", &ToggleGroup::AnyOn, Says("", "true when one of its toggles is on"));
    type.Method(
        "SwitchAllOff", &ToggleGroup::SwitchAllOff, Defaults(true),
        Says(
            "sendCallback",
            "turns every toggle of the group off, firing their onValueChanged unless sendCallback is false"));
  }

 private:
  friend class Toggle;
  // The order of joining matters: the front one is the one EnsureValidState turns on.
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace ormo::engine
