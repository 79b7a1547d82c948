/*
 * Hooks callbacks into the events of UI controls and swaps an image's sprite. The listener setters
 * go through one helper that either replaces an event's listeners or adds to them. Each public
 * function first checks its control and does nothing when it is null, so a caller may pass the
 * result of a lookup that found nothing.
 */
#include "ui/binding/object_extension.h"

#include "core/logger.h"
#include "resources/cache/resource_manager.h"

namespace ormo::ui {
namespace {

template <class Event, class Listener>
void Replace(Event& event, Listener callback, bool noclear) {
  // Clearing comes first, or it would remove the new callback as well. With a and b present,
  // setting c leaves c alone, or a, b and c when noclear is true.
  if (!noclear) event.RemoveAllListeners();
  event.AddListener(std::move(callback));
}

}  // namespace

void ObjectExtension::SetClick(engine::Button* button, engine::Callback<void()> callback, bool noclear) {
  if (button) Replace(button->onClick, std::move(callback), noclear);
}

void ObjectExtension::RemoveAllListeners(engine::Button* button) {
  // Touches only onClick; actions held by a ButtonClickEffect on the same button stay in place.
  if (button) button->onClick.RemoveAllListeners();
}

void ObjectExtension::SetEnable(engine::Button* button, bool enable) {
  if (button) button->SetInteractable(enable);
}

void ObjectExtension::OnToggleChange(engine::Toggle* toggle, engine::Callback<void(bool)> callback,
                                     bool noclear) {
  if (toggle) Replace(toggle->onValueChanged, std::move(callback), noclear);
}

void ObjectExtension::OnInputChange(engine::InputField* input, engine::Callback<void(std::string)> callback,
                                    bool noclear) {
  if (input) Replace(input->onValueChanged, std::move(callback), noclear);
}

void ObjectExtension::OnSliderChange(engine::Slider* slider, engine::Callback<void(float)> callback,
                                     bool noclear) {
  if (slider) Replace(slider->onValueChanged, std::move(callback), noclear);
}

void ObjectExtension::OnDropdownChange(engine::Dropdown* dropdown, engine::Callback<void(int)> callback,
                                       bool noclear) {
  if (dropdown) Replace(dropdown->onValueChanged, std::move(callback), noclear);
}

void ObjectExtension::OnScrollChange(engine::ScrollRect* scroll, engine::Callback<void(Vector2)> callback,
                                     bool noclear) {
  if (scroll) Replace(scroll->onValueChanged, std::move(callback), noclear);
}

void ObjectExtension::SetSprite(engine::UIImage* image, const std::string& path) {
  if (!image) return;
  engine::Sprite* sprite = resources::ResourceManager::Instance().LoadSprite(path);
  // A failed load returns before the image is touched, so the image keeps its current sprite and
  // the log names the path.
  if (!sprite) {
    core::Logger::LogWarn("[Log] missing sprite:" + path);
    return;
  }
  image->SetSprite(sprite);
}

}  // namespace ormo::ui
