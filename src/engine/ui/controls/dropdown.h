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

struct OptionData {
  std::string text;
  AssetRef<Sprite> image;

  static OptionData Make(std::string text) { return {std::move(text), {}}; }
  Sprite* GetImage() const { return image.get(); }
  void SetImage(Sprite* sprite) { image = sprite; }
  static void Describe(auto& type) {
    type.Named("OptionData");
    type.Constructor(&OptionData::Make);
    type.Saved("text", &OptionData::text);
    type.Saved("image", &OptionData::image);
    type.Property("image", &OptionData::GetImage, &OptionData::SetImage);
  }
};

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<int> onValueChanged;

  RectTransform* templateRect() const { return template_.get(); }
  void SetTemplate(RectTransform* rect) { template_ = rect; }
  Text* captionText() const { return caption_text_.get(); }
  void SetCaptionText(Text* text);
  UIImage* captionImage() const { return caption_image_.get(); }
  void SetCaptionImage(UIImage* image);
  Text* itemText() const { return item_text_.get(); }
  void SetItemText(Text* text) { item_text_ = text; }
  UIImage* itemImage() const { return item_image_.get(); }
  void SetItemImage(UIImage* image) { item_image_ = image; }

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(const std::vector<OptionData>& options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  int value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueQuietly(int value) { Set(value, false); }
  void RefreshCaption();

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  UIEventRef<int> onValueChangedRef() { return {this, &onValueChanged}; }
  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("Dropdown");
    type.Base(of<Selectable>);
    type.Saved("template", &Dropdown::template_);
    type.Saved("captionText", &Dropdown::caption_text_);
    type.Saved("captionImage", &Dropdown::caption_image_);
    type.Saved("itemText", &Dropdown::item_text_);
    type.Saved("itemImage", &Dropdown::item_image_);
    type.Saved("options", &Dropdown::options_);
    type.Saved("value", &Dropdown::value_);
    type.Property("template", &Dropdown::templateRect, &Dropdown::SetTemplate);
    type.Property("captionText", &Dropdown::captionText, &Dropdown::SetCaptionText);
    type.Property("captionImage", &Dropdown::captionImage, &Dropdown::SetCaptionImage);
    type.Property("itemText", &Dropdown::itemText, &Dropdown::SetItemText);
    type.Property("itemImage", &Dropdown::itemImage, &Dropdown::SetItemImage);
    type.Property("options", &Dropdown::options, &Dropdown::SetOptions);
    type.Property("value", &Dropdown::value, &Dropdown::SetValue);
    type.Property("onValueChanged", &Dropdown::onValueChangedRef);
    type.Method("SetValueQuietly", &Dropdown::SetValueQuietly);
    type.Method("AddOptions", &Dropdown::AddOptions);
    type.Method("ClearOptions", &Dropdown::ClearOptions);
    type.Method("RefreshCaption", &Dropdown::RefreshCaption);
    type.Method("Show", &Dropdown::Show);
    type.Method("Hide", &Dropdown::Hide);
    type.Method("IsExpanded", &Dropdown::IsExpanded);
    type.Method("OnPointerClick", &Dropdown::OnPointerClick);
  }

 protected:
  // Makes the list from the template; the base copies it.
  virtual SceneObject* CreateDropdownList(SceneObject& from);
  virtual void DestroyDropdownList(SceneObject* list);

 private:
  void Set(int value, bool notify);
  void FillItem(SceneObject& item, const OptionData& option) const;

  Handle<RectTransform> template_;
  Handle<Text> caption_text_, item_text_;
  Handle<UIImage> caption_image_, item_image_;
  std::vector<OptionData> options_;
  int value_ = 0;
  Handle<SceneObject> list_, blocker_;
};

}  // namespace ormo::engine
