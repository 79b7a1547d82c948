/*
 * Keeps a chosen index and its caption in step with a list of options, and builds the open list on
 * demand from copies of a template. Show puts up the blocker, then the list, and gives each item a
 * listener that sets the value and closes. Closing goes through Hide, whether it starts from the
 * blocker, a picked item, OnDisable or OnDestroy. A set list_ marks the dropdown as open and keeps
 * Show from building a second one.
 */
#include "engine/ui/controls/dropdown.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {

void Dropdown::SetCaptionText(Text* text) {
  caption_text_ = text;
  RefreshCaption();
}

void Dropdown::SetCaptionImage(UIImage* image) {
  caption_image_ = image;
  RefreshCaption();
}

void Dropdown::SetOptions(const std::vector<OptionData>& options) {
  options_ = options;
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options_.push_back({text, {}});
  RefreshCaption();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshCaption();
}

void Dropdown::Set(int value, bool notify) {
  // The empty list is handled apart because std::clamp needs an upper bound no lower than the
  // lower one, and here it would be -1.
  value = options_.empty() ? 0 : std::clamp(value, 0, int(options_.size()) - 1);
  if (value == value_) return;
  value_ = value;
  RefreshCaption();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshCaption() {
  // The index can lie outside the list, for instance after SetOptions brings a shorter one: value
  // 4 with three options shows an empty caption and disables the image.
  const OptionData* shown =
      value_ >= 0 && value_ < int(options_.size()) ? &options_[size_t(value_)] : nullptr;
  if (Text* caption = caption_text_.get()) caption->SetText(shown ? shown->text : "");
  if (UIImage* image = caption_image_.get()) {
    image->SetSprite(shown ? shown->image.get() : nullptr);
    image->SetEnabled(shown && shown->image);
  }
}

void Dropdown::FillItem(SceneObject& item, const OptionData& option) const {
  // The copied item's own text and image stand where the template's item had them.
  if (auto* text = item.GetComponentInChildren<Text>(true)) text->SetText(option.text);
  // item_image_ points into the template, not into this copy, so the matching image is found by
  // its object's name; each image in the item with that name gets the sprite.
  if (item_image_)
    for (UIImage* image : item.GetComponentsInChildren<UIImage>(true))
      if (image->sceneObject().name() == item_image_->sceneObject().name()) {
        image->SetSprite(option.image.get());
        image->SetEnabled(static_cast<bool>(option.image));
      }
}

SceneObject* Dropdown::CreateDropdownList(SceneObject& from) {
  return static_cast<SceneObject*>(Instantiate(&from));
}

void Dropdown::DestroyDropdownList(SceneObject* list) {
  if (list) Destroy(list);
}

void Dropdown::Show() {
  RectTransform* from = template_.get();
  if (!IsActive() || !IsInteractable() || list_ || !from) return;
  Canvas* canvas = nullptr;
  // Climbs to the nearest canvas and takes its root, so the blocker and list are not confined to a
  // nested canvas. Without a canvas they go beside the dropdown.
  for (Transform* at = &transform(); at && !canvas; at = at->parent())
    if (auto* found = at->sceneObject().GetComponent<Canvas>()) canvas = found->rootCanvas();
  Transform* root = canvas ? &canvas->transform() : transform().parent();

  // The blocker covers the canvas below the list and closes it when clicked.
  SceneObject* blocker = SceneObject::Create("Blocker");
  auto* shade = blocker->AddComponent<UIImage>();
  // Fully transparent: the blocker is there to take clicks, not to be seen.
  shade->SetColor(Color{0, 0, 0, 0});
  auto& shade_rect = static_cast<RectTransform&>(blocker->transform());
  shade_rect.SetParent(root, false);
  shade_rect.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
  blocker->AddComponent<Button>()->onClick.AddListener(Callback<void()>::Owned(this, [this] { Hide(); }));
  blocker_ = blocker;

  SceneObject* list = CreateDropdownList(from->sceneObject());
  if (!list) return;
  list->set_name("Dropdown List");
  // Placed where the template stands, then moved over the blocker keeping its place on screen.
  Transform* beside = from->parent() ? from->parent() : &transform();
  list->transform().SetParent(beside, false);
  list->transform().SetParent(root, true);
  list->SetActive(true);
  list_ = list;

  // One item per option, copied from the template's item: the toggle that the template holds.
  auto* item_toggle = list->GetComponentInChildren<Toggle>(true);
  if (!item_toggle) return;
  // This item belongs to the copied list, so the template itself stays untouched. It serves as the
  // pattern for the loop and is switched off at the end, leaving only the items made for options.
  SceneObject& item = item_toggle->sceneObject();
  Transform* items = item.transform().parent();
  for (size_t i = 0; i < options_.size(); ++i) {
    auto* copy = static_cast<SceneObject*>(Instantiate(&item, items, false));
    copy->set_name("Item " + std::to_string(i) + ": " + options_[i].text);
    FillItem(*copy, options_[i]);
    auto* toggle = copy->GetComponent<Toggle>();
    // Quiet, and before the listener is added, so that marking the chosen item does not itself
    // count as a pick.
    toggle->SetOnQuietly(int(i) == value_);
    const int index = int(i);
    // The bool is ignored, so an already chosen item that goes off when clicked still closes the
    // list. SetValue comes first, so its listeners run while IsExpanded() is still true.
    toggle->onValueChanged.AddListener(Callback<void(bool)>::Owned(this, [this, index](bool) {
      SetValue(index);
      Hide();
    }));
    copy->SetActive(true);
  }
  item.SetActive(false);
}

// May be called when nothing is open: both handles are empty then and nothing happens. The list
// goes through the virtual DestroyDropdownList, the blocker is destroyed directly.
void Dropdown::Hide() {
  if (SceneObject* list = list_.get()) DestroyDropdownList(list);
  list_ = nullptr;
  if (SceneObject* blocker = blocker_.get()) Destroy(blocker);
  blocker_ = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnDisable() {
  // The list and blocker hang under the root canvas, or under the dropdown's parent when there is
  // none, so they have to be taken down here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace ormo::engine
