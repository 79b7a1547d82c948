// InputField: a selectable that edits one text. A click focuses it; while focused it takes the characters
// typed each frame (backspace deletes the last one, return ends a single-line edit) up to characterLimit
// (0: no limit), shows the text in its text component and the placeholder while the text is empty, and
// sends onValueChanged on every change and onEndEdit when the focus goes. Main thread only.
#pragma once

#include <string>

#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/ui_event.h"
#include "engine/ui/text.h"

namespace ormo::engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class LineType { SingleLine = 0, MultiLineEnterSubmits = 1, MultiLine = 2 };

  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  int characterLimit = 0;  // in UTF-16 units
  LineType lineType = LineType::SingleLine;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextQuietly(const std::string& text) { Set(text, false); }
  Text* textComponent() const { return text_component_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* graphic);
  bool isFocused() const { return focused_; }

  void StartEditing();
  void StopEditing();

  UIEventRef<std::string> onValueChangedRef() { return {this, &onValueChanged}; }
  UIEventRef<std::string> onEndEditRef() { return {this, &onEndEdit}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("InputField");
    type.Base(of<Selectable>);
    type.Saved("text", &InputField::text_);
    type.Saved("textComponent", &InputField::text_component_);
    type.Saved("placeholder", &InputField::placeholder_);
    type.Saved("characterLimit", &InputField::characterLimit);
    type.Saved("lineType", &InputField::lineType);
    type.Property("text", &InputField::text, &InputField::SetText);
    type.Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent);
    type.Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder);
    type.Property("isFocused", &InputField::isFocused);
    type.Property("onValueChanged", &InputField::onValueChangedRef);
    type.Property("onEndEdit", &InputField::onEndEditRef);
    type.Field("characterLimit", &InputField::characterLimit);
    type.Field("lineType", &InputField::lineType);
    type.Method("SetTextQuietly", &InputField::SetTextQuietly);
    type.Method("StartEditing", &InputField::StartEditing);
    type.Method("StopEditing", &InputField::StopEditing);
    type.Method("OnPointerClick", &InputField::OnPointerClick);
    type.Enum("LineType", {{"SingleLine", LineType::SingleLine},
                           {"MultiLineEnterSubmits", LineType::MultiLineEnterSubmits},
                           {"MultiLine", LineType::MultiLine}});
  }

 private:
  void Set(std::string text, bool notify);
  void Show();

  std::string text_;
  Handle<Text> text_component_;
  Handle<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace ormo::engine
