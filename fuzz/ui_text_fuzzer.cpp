// Feeds arbitrary chat text to the text widgets and the word filter, as other players write it: emoji,
// link and picture mark-up, colours, broken UTF-8. Processing, laying out and masking must neither crash nor
// hang; tags are found inside the text, in order and apart; masking keeps the text's length in UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/scene/scene_object.h"
#include "engine/text/utf.h"
#include "engine/ui/canvas.h"
#include "ui/filter/sw_tree.h"
#include "ui/text/art_text.h"
#include "ui/text/emoji_text.h"
#include "ui/text/quad_tag.h"
#include "ui/text/text_extend.h"

namespace {

template <class T>
T* Under(ormo::engine::Canvas* canvas, const char* name) {
  auto* object = ormo::engine::SceneObject::Create(name);
  T* made = object->AddComponent<T>();
  object->transform().SetParent(&canvas->transform(), false);
  return made;
}

struct Stage {
  ormo::ui::EmojiText* chat;
  ormo::ui::TextExtend* pictures;
  ormo::ui::ArtText* title;
  ormo::ui::SWTree words;
  Stage() {
    ormo::engine::Log::SetEnabled(false);  // every picture's load fails here, and says so
    auto* canvas = ormo::engine::SceneObject::Create("Canvas")->AddComponent<ormo::engine::Canvas>();
    chat = Under<ormo::ui::EmojiText>(canvas, "litChat");
    pictures = Under<ormo::ui::TextExtend>(canvas, "Pictures");
    title = Under<ormo::ui::ArtText>(canvas, "Title");
    title->SetSpacing(2);
    ormo::ui::EmojiText::SetEmojitIndexDic({"h", "1\t[smile]\ts\t0.5\t0.25\t0.0625\t0\t2"});
    for (const char16_t* word : {u"bad", u"ab", u"abcd", u"x", u"坏蛋"}) words.AddSensitiveWord(word);
    ormo::engine::FreeDestroyedObjects();  // what a frame's end does: the transforms that UI nodes replaced
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Stage stage;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::u16string units = ormo::engine::ToUtf16(input);

  size_t end = 0;
  for (const ormo::ui::QuadTagMatch& tag : ormo::ui::FindQuadTags(units)) {
    if (tag.start < end || tag.length < 2 || tag.start + tag.length > units.size()) std::abort();
    if (units[tag.start] != u'<' || units[tag.start + tag.length - 1] != u'>') std::abort();
    (void)ormo::ui::QuadTagAttributes(std::u16string_view(units).substr(tag.start, tag.length));
    end = tag.start + tag.length;
  }

  stage.chat->SetText(input);
  stage.pictures->SetText(input);
  stage.title->SetText(input);
  ormo::engine::Canvas::UpdateCanvasesNow();
  for (const auto& link : stage.chat->hrefInfos())
    if (link.startCharIndex < 0 || link.endCharIndex < link.startCharIndex - 1) std::abort();
  for (const auto& [first, last] : stage.pictures->imagesVertexIndex())
    if (first < 0 || last < first || size_t(last) >= 4 * units.size()) std::abort();
  if (stage.words.ReplaceSensitiveWord(units).size() != units.size()) std::abort();
  ormo::engine::FreeDestroyedObjects();
  return 0;
}
