// Dropdown: a selectable that shows its chosen option (caption text and image) and, when clicked, opens a
// list of every option built from its template: a copy of the template placed over a blocker that covers
// the canvas, one copy of the template's item (a toggle with a text and an optional image) per option, the
// chosen one on. Picking an item sets `value` (onValueChanged hears it) and closes the list; a click on the
// blocker closes it too. Subclasses may decorate the list through CreateDropdownList and
// DestroyDropdownList. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/ui_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {

// One entry of the list. The image is optional: without one, the caption image and the item's
// matching image are disabled rather than left with an old sprite.
struct OptionData {
  std::string text;
  AssetRef<Sprite> image;

  static OptionData Make(std::string text) { return {std::move(text), {}}; }
  Sprite* GetImage() const { return image.get(); }
  void SetImage(Sprite* sprite) { image = sprite; }
  static void Describe(auto& type) {
    type.Named("OptionData");
    type.Constructor(&OptionData::Make, Says("text", "makes an option with that text and no image"));
    type.Saved("text", &OptionData::text, Says("the option's text"));
    type.Saved("image", &OptionData::image, Says("the option's image, as content gives it"));
    type.Property("image", &OptionData::GetImage, &OptionData::SetImage,
                  Says("the sprite shown beside the option's text, or nil"));
  }
};

// Options and value are read when the list is built, and an open list is not rebuilt. Changes made
// meanwhile reach the caption at once but the items only at the next Show. A pick from an older
// list is still clamped: if five items are shown and the options are cut to two, picking index 4
// chooses 1.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<int> onValueChanged;

  RectTransform* templateRect() const { return template_.get(); }
  // Looked at only when Show runs, so a new template does not alter a list that is open. With none
  // set, Show does nothing.
  void SetTemplate(RectTransform* rect) { template_ = rect; }
  Text* captionText() const { return caption_text_.get(); }
  // Fills the new text at once, so it does not wait for the next change of value; SetCaptionImage
  // does the same.
  void SetCaptionText(Text* text);
  UIImage* captionImage() const { return caption_image_.get(); }
  void SetCaptionImage(UIImage* image);
  Text* itemText() const { return item_text_.get(); }
  void SetItemText(Text* text) { item_text_ = text; }
  UIImage* itemImage() const { return item_image_.get(); }
  // Serves as a name to look for: FillItem gives the option's sprite to images in the copy whose
  // object is named like this one's. When null, the copied images stay as the template has them.
  void SetItemImage(UIImage* image) { item_image_ = image; }

  // A reference to the live list, so a later SetOptions, AddOptions or ClearOptions changes what
  // it refers to and can invalidate iterators into it.
  const std::vector<OptionData>& options() const { return options_; }
  // Keeps the index as it is and fires nothing, so the same value may now stand for a different
  // option.
  void SetOptions(const std::vector<OptionData>& options);
  // Appends options without images. The caption is refreshed because the value may start to name
  // an option: on an empty list with value 0, the first text added becomes the caption.
  void AddOptions(const std::vector<std::string>& texts);
  // Puts the value back to 0 without firing onValueChanged, even when another option was chosen.
  void ClearOptions();
  int value() const { return value_; }
  // The event depends on the clamped index: with three options and value 2, SetValue(9) clamps to
  // 2 and fires nothing, while SetValue(-1) chooses 0 and fires with 0.
  void SetValue(int value) { Set(value, true); }
  void SetValueQuietly(int value) { Set(value, false); }
  void RefreshCaption();

  // Follows the handle to the list, so it turns true inside Show, before the items are made, and
  // false once Hide has cleared it.
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // Does nothing while the dropdown is inactive, not interactable or already open.
  void Show();
  void Hide();

  UIEventRef<int> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("Dropdown");
    type.Base(of<Selectable>);
    type.Saved("template", &Dropdown::template_,
               Says("the list that is copied when it opens, as content gives it"));
    type.Saved("captionText", &Dropdown::caption_text_,
               Says("the text that shows the chosen option, as content gives it"));
    type.Saved("captionImage", &Dropdown::caption_image_,
               Says("the image that shows the chosen option, as content gives it"));
    type.Saved("itemText", &Dropdown::item_text_,
               Says("the text inside the template's item, as content gives it"));
    type.Saved("itemImage", &Dropdown::item_image_,
               Says("the image inside the template's item, as content gives it"));
    type.Saved("options", &Dropdown::options_, Says("the options, as content gives them"));
    // Names the field, so a stored index does not pass through the clamping in Set; RefreshCaption
    // checks the range for that reason.
    type.Saved("value", &Dropdown::value_, Says("the option chosen at the start, as content stores it"));
    type.Property("template", &Dropdown::templateRect, &Dropdown::SetTemplate,
                  Says("the rectangle copied, with one copy of its item per option, when the list opens"));
    type.Property("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText,
                  Says("the Text that shows the chosen option's text"));
    type.Property("captionImage", &Dropdown::captionImage, &Dropdown::SetCaptionImage,
                  Says("the Image that shows the chosen option's image"));
    type.Property("itemText", &Dropdown::itemText, &Dropdown::SetItemText,
                  Says("the Text inside the template's item that takes each option's text"));
    type.Property("itemImage", &Dropdown::itemImage, &Dropdown::SetItemImage,
                  Says("the Image inside the template's item that takes each option's image"));
    type.Property("options", &Dropdown::options, &Dropdown::SetOptions,
                  Says("a copy of the list of options (OptionData); setting a list replaces them and "
                       "refreshes the caption"));
    type.Property("value", &Dropdown::value, &Dropdown::SetValue,
                  Says("the index of the chosen option, counting from 0, held within the list; setting "
                       "another value fires onValueChanged"));
    type.Property(
        "onValueChanged", &Dropdown::onValueChangedRef,
        Says("the change event: listeners are called as f(value) each time another option is chosen"));
    type.Method("SetValueQuietly", &Dropdown::SetValueQuietly,
                Says("value", "chooses the option at that index without firing onValueChanged"));
    type.Method("AddOptions", &Dropdown::AddOptions,
                Says("texts", "adds one option for each text of the list"));
    type.Method("ClearOptions", &Dropdown::ClearOptions,
                Says("", "removes every option; value goes back to 0"));
    type.Method("RefreshCaption", &Dropdown::RefreshCaption,
                Says("", "shows the chosen option's text and image in the caption again"));
    type.Method("Show", &Dropdown::Show, Says("", "opens the list over a blocker that covers the canvas"));
    type.Method("Hide", &Dropdown::Hide, Says("", "closes the list"));
    type.Method("IsExpanded", &Dropdown::IsExpanded, Says("", "true while the list is open"));
    type.Method("OnPointerClick", &Dropdown::OnPointerClick,
                Says("eventData", "acts as if the pointer of eventData clicked the dropdown: a left click "
                                  "opens the list when it is active and interactable"));
  }

 protected:
  // Makes the list from the template; the base copies it.
  virtual SceneObject* CreateDropdownList(SceneObject& from);
  // Hide calls this with the open list and clears its own handle right after, so an override has
  // to see to it that the list goes away, for example by calling the base once its own work is
  // done.
  virtual void DestroyDropdownList(SceneObject* list);

 private:
  // The one path for picks, scripts and quiet changes: clamps, compares, stores, refreshes the
  // caption and only then fires, so listeners find the new value and caption in place.
  void Set(int value, bool notify);
  // Const because it changes the copied item and nothing in the dropdown.
  void FillItem(SceneObject& item, const OptionData& option) const;

  // The template and the item image below are patterns to copy or compare with; the caption text
  // and image are the live ones that RefreshCaption writes to.
  Handle<RectTransform> template_;
  Handle<Text> caption_text_, item_text_;
  Handle<UIImage> caption_image_, item_image_;
  std::vector<OptionData> options_;
  // Within the options after Set, but not after each change of the options or a load, so it must
  // be checked before it is used as an index.
  int value_ = 0;
  // Both empty while closed. The blocker's handle is filled first, the list's once the copy has
  // been placed and activated.
  Handle<SceneObject> list_, blocker_;
};

}  // namespace ormo::engine
