// ObjectExtension: short listener setters that scripts call as members of the engine's UI controls
// (`button:SetClick(f)`, `toggle:OnChange(f)`, `image:SetSprite(path)`, `object:IsDestroyed()`), and the same
// as statics of the global ObjectExtension that take the control first. Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/object/object_arg.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

// Holds no state: each call works on the control passed to it. The C++ setters have a distinct
// name per control, and Describe maps them to the shorter script names, once as members of the
// control's class and once as statics, so both script forms end in the same function. A new setter
// needs both registrations to be reachable both ways.
class ObjectExtension {
 public:
  // C++ callers must pass noclear themselves, since its default exists only in Describe. After
  // SetClick(b, f, false) and SetClick(b, g, true) the button's onClick holds f and g; SetClick(b,
  // h, false) then leaves h alone.
  static void SetClick(engine::Button* button, engine::Callback<void()> callback, bool noclear);
  static void RemoveAllListeners(engine::Button* button);
  // Passes the flag on as the button's interactable state and does not touch onClick, so handlers
  // need not be set again afterwards.
  static void SetEnable(engine::Button* button, bool enable);
  // The callback's argument follows the control's event: bool for a toggle, a string for an input
  // field, float for a slider, int for a dropdown and Vector2 for a scroll view.
  static void OnToggleChange(engine::Toggle* toggle, engine::Callback<void(bool)> callback, bool noclear);
  static void OnInputChange(engine::InputField* input, engine::Callback<void(std::string)> callback,
                            bool noclear);
  static void OnSliderChange(engine::Slider* slider, engine::Callback<void(float)> callback, bool noclear);
  static void OnDropdownChange(engine::Dropdown* dropdown, engine::Callback<void(int)> callback,
                               bool noclear);
  static void OnScrollChange(engine::ScrollRect* scroll, engine::Callback<void(Vector2)> callback,
                             bool noclear);
  // Loads through ResourceManager during the call; a null image returns before anything is loaded.
  static void SetSprite(engine::UIImage* image, const std::string& path);
  // Only a missing reference counts: a destroyed object is still present.
  static bool IsDestroyed(engine::ObjectArg<> object) { return object.missing(); }

  // The control comes first in each C++ function, which is what lets one function serve both
  // forms: as an extension it is the receiver, as a static an ordinary first argument. Hence the
  // help texts of the extensions leave the control out and those of the statics name it.
  static void Describe(auto& type) {
    using engine::Defaults;
    using engine::of;
    using O = ObjectExtension;
    type.Named("ObjectExtension");
    // Defaults(false) fills the last parameter, noclear, so button:SetClick(f) runs
    // SetClick(button, f, false) and replaces the earlier handlers.
    type.Extension(
        of<engine::Button>, "SetClick", &O::SetClick, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the button's click handler; with noclear, adds it to the others"));
    type.Extension(of<engine::Button>, "RemoveAllListeners", &O::RemoveAllListeners,
                   engine::Says("", "removes every click handler of the button"));
    type.Extension(of<engine::Button>, "SetEnable", &O::SetEnable,
                   engine::Says("enable", "makes the button interactable or not"));
    // The name OnChange is reused on five control classes; each registration binds it to the
    // function whose callback type fits that control's event.
    type.Extension(
        of<engine::Toggle>, "OnChange", &O::OnToggleChange, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Extension(
        of<engine::InputField>, "OnChange", &O::OnInputChange, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Extension(
        of<engine::Slider>, "OnChange", &O::OnSliderChange, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Extension(
        of<engine::Dropdown>, "OnChange", &O::OnDropdownChange, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Extension(
        of<engine::ScrollRect>, "OnChange", &O::OnScrollChange, Defaults(false),
        engine::Says("callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Extension(
        of<engine::UIImage>, "SetSprite", &O::SetSprite,
        engine::Says("path", "shows the sprite at path on the image (the default sprite when missing)"));
    // Registered on engine::Object rather than on a control class. UIBinding::IsDestroyed differs:
    // it also answers true for an object that is destroyed but still referenced.
    type.Extension(of<engine::Object>, "IsDestroyed", &O::IsDestroyed,
                   engine::Says("", "true only for nil: a destroyed object is still present"));
    type.Static(
        "SetClick", &O::SetClick, Defaults(false),
        engine::Says("button, callback, noclear",
                     "makes callback the button's click handler; with noclear, adds it to the others"));
    type.Static("RemoveAllListeners", &O::RemoveAllListeners,
                engine::Says("button", "removes every click handler of the button"));
    type.Static("SetEnable", &O::SetEnable,
                engine::Says("button, enable", "makes the button interactable or not"));
    // As statics the five setters share one name in one scope, so only the types of the control
    // and the callback tell them apart; a further overload must differ there too.
    type.Static(
        "OnChange", &O::OnToggleChange, Defaults(false),
        engine::Says("control, callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Static(
        "OnChange", &O::OnInputChange, Defaults(false),
        engine::Says("control, callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Static(
        "OnChange", &O::OnSliderChange, Defaults(false),
        engine::Says("control, callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Static(
        "OnChange", &O::OnDropdownChange, Defaults(false),
        engine::Says("control, callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Static(
        "OnChange", &O::OnScrollChange, Defaults(false),
        engine::Says("control, callback, noclear",
                     "makes callback the control's value handler; with noclear, adds it to the others"));
    type.Static("SetSprite", &O::SetSprite,
                engine::Says("image, path",
                             "shows the sprite at path on the image (the default sprite when missing)"));
    type.Static("IsDestroyed", &O::IsDestroyed,
                engine::Says("object", "true only for nil: a destroyed object is still present"));
  }
};

}  // namespace ormo::ui
