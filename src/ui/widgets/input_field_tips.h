// InputFieldTips: hides an input field's placeholder text while the field is selected and puts it back
// when the field is left. Sits on the input field's object; main thread only.
#pragma once

#include <string>

#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/text.h"

namespace ormo::ui {

class InputFieldTips : public engine::Component,
                       public engine::ISelectHandler,
                       public engine::IDeselectHandler {
 public:
  std::string oldPlaceholderTxt;  // the placeholder's text when the component started

  void Awake() override;
  void Start() override;
  void OnSelect() override;
  void OnDeselect() override;

  static void Describe(auto& type) {
    type.Named("InputFieldTips");
    type.Base(engine::of<engine::Component>);
  }

 private:
  engine::Handle<engine::Transform> thisTf;
  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::Text> placeholder;
};

}  // namespace ormo::ui
