// PublicFunction: texts cut to their rectangle, and the font warmed with every word of the game.
#include <string>

#include "core/logger.h"
#include "engine/assets/text_asset.h"
#include "engine/object/handle.h"
#include "engine/text/text_generator.h"
#include "engine/text/utf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "resources/cache/resource_manager.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void PublicFunction::LoadAllFontAndSetText(engine::Text* tempText) {
  const engine::Handle<engine::Text> text(tempText);
  const std::string path = kAllWordsPath;
  // The asset is handed back as soon as it has been shown: it is wanted for one layout only.
  resources::ResourceManager::Instance().LoadAssetAsync(
      path,
      [text, path](engine::Object* loaded) {
        if (auto* words = dynamic_cast<engine::TextAsset*>(loaded); words && text) {
          text->SetText(std::string(words->text()));
          engine::Destroy(&text->sceneObject(), kAllWordsTextLife);
        }
        if (loaded) resources::ResourceManager::Instance().ReleaseAsset(path);
      },
      false);
}

void PublicFunction::SetTextWithEllipsis(engine::Text* textComponent, const std::string& value) {
  if (!textComponent) return;
  engine::TextGenerator generator;
  const Vector2 size = textComponent->rectTransform().rect().size();
  generator.Populate(value, textComponent->GetGenerationSettings(size));
  const std::u16string units = engine::ToUtf16(value);
  const size_t visible = static_cast<size_t>(std::max(generator.visibleCharacterCount(), 0));
  if (visible >= units.size()) return textComponent->SetText(value);
  // One place goes to the ellipsis; none may fit at all. A pair of UTF-16 units stays whole.
  size_t keep = visible > 0 ? visible - 1 : 0;
  if (keep > 0 && IsLowSurrogate(units[keep])) --keep;
  textComponent->SetText(engine::ToUtf8(std::u16string_view(units).substr(0, keep)) + std::string(kEllipsis));
}

}  // namespace ormo::script
