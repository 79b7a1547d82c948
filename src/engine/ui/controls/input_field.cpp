/*
 * Turns clicks, selection and typed characters into edits of one string. A left click or a
 * selection goes to StartEditing, which sets focused_; while it is set, Update applies the frame's
 * typed characters and hands the result to Set. Set cuts, compares, stores and shows the text
 * before it notifies. Deselecting, disabling or a submitting return leads to StopEditing.
 */
#include "engine/ui/controls/input_field.h"

#include "engine/device/input.h"
#include "engine/text/utf.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/text.h"

namespace ormo::engine {

void InputField::SetTextComponent(Text* text) {
  text_component_ = text;
  Show();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic;
  Show();
}

void InputField::Set(std::string text, bool notify) {
  // With a limit of 5, "abcdefg" becomes "abcde" before the comparison below, so setting it over
  // "abcde" changes nothing and fires nothing.
  if (characterLimit > 0) {
    std::u16string units = ToUtf16(text);
    if (int(units.size()) > characterLimit)
      text = ToUtf8(std::u16string_view(units).substr(0, size_t(characterLimit)));
  }
  if (text == text_) return;
  text_ = std::move(text);
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
  if (Text* shown = text_component_.get()) shown->SetText(text_);
  if (Graphic* hint = placeholder_.get())
    if (hint->enabled() != text_.empty()) hint->SetEnabled(text_.empty());
}

void InputField::StartEditing() {
  if (!IsActive() || !IsInteractable()) return;
  focused_ = true;
  if (EventSystem* system = EventSystem::current())
    if (system->currentSelection() != &sceneObject()) system->SetSelection(&sceneObject());
}

void InputField::StopEditing() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls StopEditing again returns at once and
  // onEndEdit is not sent twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) StartEditing();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  StartEditing();
}

void InputField::OnDeselect() {
  StopEditing();
  Selectable::OnDeselect();
}

void InputField::Update() {
  if (!focused_) return;
  const std::string typed = Input::typedText();
  if (typed.empty()) return;
  std::u16string units = ToUtf16(text_);
  bool end = false;
  // The characters are applied in order to a copy: "ab" with "c", two backspaces and "d" typed
  // gives "ad" and a single onValueChanged.
  for (char16_t unit : ToUtf16(typed)) {
    if (unit == u'\b') {
      if (!units.empty()) {
        // A surrogate pair goes as one character.
        const bool pair = units.size() >= 2 && units.back() >= 0xDC00 && units.back() <= 0xDFFF;
        units.resize(units.size() - (pair ? 2 : 1));
      }
    } else if (unit == u'\n' || unit == u'\r') {
      // Line breaks are not checked against the limit here; Set cuts the result.
      if (lineType == LineType::MultiLine)
        units.push_back(u'\n');
      else
        end = true;
    } else if (characterLimit <= 0 || int(units.size()) < characterLimit) {
      units.push_back(unit);
    }
    if (end) break;
  }
  // The text is stored before the edit ends, so onEndEdit carries what was typed in the same frame
  // as the return.
  Set(ToUtf8(units), true);
  if (end) StopEditing();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void InputField::OnDisable() {
  StopEditing();
  Selectable::OnDisable();
}

}  // namespace ormo::engine
