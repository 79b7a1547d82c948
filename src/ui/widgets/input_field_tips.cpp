/*
 * Finds the field in Awake and saves its placeholder's text in Start, so that OnSelect can blank
 * the placeholder and OnDeselect can restore it.
 */
#include "ui/widgets/input_field_tips.h"

#include "engine/scene/scene_object.h"

namespace ormo::ui {

void InputFieldTips::Awake() {
  thisTf = &transform();
  inputField = GetComponent<engine::InputField>();
}

void InputFieldTips::Start() {
  if (!inputField) return;
  placeholder = dynamic_cast<engine::Text*>(inputField->placeholder());
  if (placeholder) oldPlaceholderTxt = placeholder->text();
}

void InputFieldTips::OnSelect() {
  if (!inputField || !inputField->IsInteractable() || !placeholder) return;
  if (!placeholder->text().empty()) placeholder->SetText("");
}

void InputFieldTips::OnDeselect() {
  // Text set on the placeholder after Start gives way to the saved one here.
  if (placeholder && placeholder->text() != oldPlaceholderTxt) placeholder->SetText(oldPlaceholderTxt);
}

}  // namespace ormo::ui
