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

// text_ is the source of what is shown: the Text and the placeholder only mirror it through Show.
// Both are reached through handles that may be empty, so a field without either still edits and
// sends its events.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  // Update tests for MultiLine alone, so SingleLine and MultiLineEnterSubmits treat return the
  // same way.
  enum class LineType { SingleLine = 0, MultiLineEnterSubmits = 1, MultiLine = 2 };

  // Sent after the text is stored and shown, so a listener that reads text() gets the new value.
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  // Zero or less means no limit. A character outside the basic plane, such as most emoji, takes
  // two units. Lowering the limit leaves the current text alone until the next Set.
  int characterLimit = 0;  // in UTF-16 units
  LineType lineType = LineType::SingleLine;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  // The text is still cut to characterLimit and shown; just the event is left out.
  void SetTextQuietly(const std::string& text) { Set(text, false); }
  Text* textComponent() const { return text_component_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* graphic);
  bool isFocused() const { return focused_; }

  // Does nothing unless the field is active and interactable. It also makes the object the event
  // system's selection if it is not so already.
  void StartEditing();
  // Ends the edit but leaves the selection as it is; a field that is not focused sends no event.
  void StopEditing();

  UIEventRef<std::string> onValueChangedRef() { return {this, &onValueChanged}; }
  UIEventRef<std::string> onEndEditRef() { return {this, &onEndEdit}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Lives inside the class so that it can name private members such as text_.
  static void Describe(auto& type) {
    type.Named("InputField");
    type.Base(of<Selectable>);
    // Binds text_ itself, so a text from content passes neither the limit nor the event in Set;
    // OnEnable then shows it.
    type.Saved("text", &InputField::text_, Says("the text it starts with, as content stores it"));
    type.Saved("textComponent", &InputField::text_component_,
               Says("the Text that shows the text, as content gives it"));
    type.Saved("placeholder", &InputField::placeholder_,
               Says("the graphic shown while the text is empty, as content gives it"));
    type.Saved("characterLimit", &InputField::characterLimit,
               Says("the most characters it takes, as content stores it"));
    type.Saved("lineType", &InputField::lineType,
               Says("whether return ends the edit or starts a line, as content stores it"));
    // Goes through SetText, unlike the saved entry of the same name, so the limit, the display and
    // the event all apply.
    type.Property(
        "text", &InputField::text, &InputField::SetText,
        Says("the text being edited, cut to characterLimit; setting another text fires onValueChanged"));
    type.Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent,
                  Says("the Text that shows the text"));
    type.Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder,
                  Says("the graphic shown while the text is empty"));
    type.Property("isFocused", &InputField::isFocused,
                  Says("true while the field takes the typed characters"));
    type.Property("onValueChanged", &InputField::onValueChangedRef,
                  Says("the change event: listeners are called as f(text) on every change of the text"));
    type.Property("onEndEdit", &InputField::onEndEditRef,
                  Says("the end event: listeners are called as f(text) when the field loses the focus"));
    type.Field("characterLimit", &InputField::characterLimit,
               Says("the most characters (UTF-16 units) the field takes; 0, the default, is no limit"));
    type.Field("lineType", &InputField::lineType,
               Says("SingleLine (the default) and MultiLineEnterSubmits end the edit on return, MultiLine "
                    "starts a new line"));
    type.Method("SetTextQuietly", &InputField::SetTextQuietly,
                Says("text", "sets the text without firing onValueChanged"));
    type.Method("StartEditing", &InputField::StartEditing,
                Says("", "focuses the field, so that it takes the typed characters"));
    type.Method("StopEditing", &InputField::StopEditing, Says("", "takes the focus away; onEndEdit fires"));
    type.Method("OnPointerClick", &InputField::OnPointerClick,
                Says("eventData",
                     "acts as if the pointer of eventData clicked the field: a left click focuses it when it "
                     "is active and interactable"));
    type.Enum("LineType",
              {{"SingleLine", LineType::SingleLine},
               {"MultiLineEnterSubmits", LineType::MultiLineEnterSubmits},
               {"MultiLine", LineType::MultiLine}},
              Says("the values lineType takes"));
  }

 private:
  // Takes the text by value, since it may be cut and is then moved into text_; a caller may
  // therefore pass text() itself.
  void Set(std::string text, bool notify);
  // Brings both components in line with text_. It runs on enabling, on a change of text and when
  // either component is replaced.
  void Show();

  std::string text_;
  Handle<Text> text_component_;
  Handle<Graphic> placeholder_;
  // Kept apart from the event system's selection: a return can end the edit while the object stays
  // selected, and a click then starts a new one.
  bool focused_ = false;
};

}  // namespace ormo::engine
