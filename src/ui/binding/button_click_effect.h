// ButtonClickEffect: the press feedback of a button, toggle or drop-down (a scale tween on press and
// release, the click sound, a grey look while disabled) and the scripts' click actions of a button.
//
// A release less than 5 pixels from its press is the click; the engine's own click event, which follows
// the release, then does nothing, so that one press gives one click. Actions run only for an enabled,
// interactable button; the sound plays for every control. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/effects/shadow.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/text.h"
#include "engine/ui/tween/tween.h"

namespace ormo::ui {

class ButtonClickEffect : public engine::UIComponent,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler {
 public:
  using Action = engine::Callback<void()>;
  using SoundAction = engine::Callback<void(std::string, std::string)>;
  static constexpr float kClickSlop = 5;  // pixels a press may move and still click
  static constexpr Color kGrayText{0.2901961f, 0.3490196f, 0.3921569f, 1};
  static constexpr Color kGrayOutline{1, 1, 1, 0.2f};

  std::string eventName = "UI/ui_click";
  std::string bankName;
  float pressDownScale = 1.15f;
  bool isToTween = true;
  bool isGrayTrans = false;
  engine::Handle<engine::Transform> controllTransform;

  static SoundAction& PlaySoundAction();
  static SoundAction GetPlaySoundAction() { return PlaySoundAction(); }
  static void SetPlaySoundAction(SoundAction action) { PlaySoundAction() = std::move(action); }

  void AddClickListener(Action action);
  void RemoveClickListener(Action action);
  void RemoveClickListeners() { action_.clear(); }
  int ClickListenerCount() const { return int(action_.size()); }
  void Invoke();
  void SetButtonEnabled(bool bIsEnable);

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("ButtonClickEffect");
    type.Base(engine::of<engine::UIComponent>);
    type.Saved("eventName", &ButtonClickEffect::eventName,
               engine::Says("the sound event a click plays (\"UI/ui_click\")"));
    type.Saved("bankName", &ButtonClickEffect::bankName, engine::Says("the bank of that sound event"));
    type.Saved("pressDownScale", &ButtonClickEffect::pressDownScale,
               engine::Says("how much the button grows while pressed (1.15)"));
    type.Saved("isToTween", &ButtonClickEffect::isToTween,
               engine::Says("grow and shrink smoothly instead of at once"));
    type.Saved("isGrayTrans", &ButtonClickEffect::isGrayTrans,
               engine::Says("grey the label out while the button is disabled"));
    type.Saved("controllTransform", &ButtonClickEffect::controllTransform,
               engine::Says("the node that grows when pressed, the button's own when unset"));
    type.StaticProperty(
        "PlaySoundAction", &ButtonClickEffect::GetPlaySoundAction, &ButtonClickEffect::SetPlaySoundAction,
        engine::Says("function(eventName, bankName) that plays click sounds, for every button"));
    type.Method("AddClickListener", &ButtonClickEffect::AddClickListener,
                engine::Says("action", "adds a click action"));
    type.Method("RemoveClickListener", &ButtonClickEffect::RemoveClickListener,
                engine::Says("action", "removes one occurrence of the action"));
    type.Method("RemoveClickListeners", &ButtonClickEffect::RemoveClickListeners,
                engine::Says("", "removes every click action"));
    type.Method("Invoke", &ButtonClickEffect::Invoke, engine::Says("", "runs the click actions now"));
    type.Method("SetButtonEnabled", &ButtonClickEffect::SetButtonEnabled,
                engine::Says("bIsEnable", "enables the button, or disables it (greyed when isGrayTrans)"));
    type.Method("OnPointerDown", &ButtonClickEffect::OnPointerDown,
                engine::Says("eventData", "the press: the button grows"));
    type.Method("OnPointerUp", &ButtonClickEffect::OnPointerUp,
                engine::Says("eventData", "the release: the button shrinks back"));
    type.Method("OnPointerClick", &ButtonClickEffect::OnPointerClick,
                engine::Says("eventData", "the click: runs the actions and plays the sound"));
  }

 private:
  // The button, toggle or drop-down found at creation, present, enabled and interactable.
  bool ControlUsable() const;
  void Click();
  void RunActions();
  void PlayScale(std::shared_ptr<engine::Sequence> sequence);

  engine::Handle<engine::Button> btn;
  engine::Handle<engine::Toggle> tgl;
  engine::Handle<engine::Dropdown> uiDropdown;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Outline> outline;
  engine::Handle<engine::Transform> scaleTf;
  Vector3 initScale{1};
  Color initColor = kWhite, initOutlineColor = kWhite;
  Vector2 posDown{0}, posUp{0};
  bool isUpClicked = false;
  std::shared_ptr<engine::Sequence> tweener;
  std::vector<Action> action_;
};

}  // namespace ormo::ui
