/*
 * Fills a table of callbacks and moves it into the resource manager, whose calls then land on the
 * UI types. Image elements arrive as plain components, so each callback casts to the type it
 * needs. A null component or one of another type is left untouched.
 */
#include "ui/ui_hooks.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "resources/cache/resource_manager.h"
#include "ui/filter/keyword_filter.h"
#include "ui/text/emoji_text.h"

namespace ormo::ui {

void InstallResourceHooks() {
  resources::ResourceManager::UiHooks hooks;
  hooks.loadFilter = [](engine::TextAsset* asset) { KeywordFilter::LoadRescource(asset); };
  hooks.setEmojiTable = [](std::vector<std::string> lines) { EmojiText::SetEmojitIndexDic(lines); };
  hooks.setSprite = [](engine::Component* image, engine::Sprite* sprite) {
    if (auto* element = dynamic_cast<engine::UIImage*>(image)) element->SetSprite(sprite);
  };
  hooks.setTexture = [](engine::Component* image, engine::Texture* texture) {
    if (auto* element = dynamic_cast<engine::RawImage*>(image)) element->SetTexture(texture);
  };
  hooks.fitRawImage = [](engine::Component* image, Rect uv, Vector2 size) {
    auto* element = dynamic_cast<engine::RawImage*>(image);
    if (!element) return;
    element->SetUvRect(uv);
    auto& rect = element->rectTransform();
    // With both anchors on the parent's centre the size delta is the element's whole size, not an
    // addition to the parent's: {200, 100} gives 200 by 100 under any parent.
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta(size);
  };
  resources::ResourceManager::SetUiHooks(std::move(hooks));
}

}  // namespace ormo::ui
