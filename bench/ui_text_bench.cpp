// Chat text from other players costs the same per character however long it is: processing the emoji, link
// and picture mark-up of the text widgets, laying the text out and masking it, on hostile text of 400 and of
// 40,000 units.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/text/utf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/filter/sw_tree.h"
#include "ui/text/emoji_text.h"
#include "ui/text/text_extend.h"

namespace ormo::bench {
namespace {

using engine::SceneObject;

constexpr long kUnitsPerIteration = 40000;

// Openings that never close, half-written tags, broken UTF-8 and a few well-formed pieces. No picture tag
// is complete: each would try to load its sprite, which is the resource facade's cost and not the text's.
std::string HostileText(long units) {
  static const char* const kPieces[] = {"<quad a=1 ", "<a href=", "[smile",          "<color='#ff",
                                        "\xff\xc3(",  "[smile]",  "<a href=x>y</a>", "<quad name=a size=1 /",
                                        "ab "};
  std::string text;
  for (size_t i = 0; long(engine::Utf16Length(text)) < units; ++i) text += kPieces[i % std::size(kPieces)];
  return text;
}

template <class T>
T* Line(engine::Canvas* canvas, const char* name) {
  T* text = SceneObject::Create(name)->AddComponent<T>();
  text->transform().SetParent(&canvas->transform(), false);
  text->rectTransform().SetSizeDelta({600, 200});
  return text;
}

void ProcessChatText(benchmark::State& state) {
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* chat = Line<ui::EmojiText>(canvas, "litChat");
  auto* pictures = Line<ui::TextExtend>(canvas, "Pictures");
  ui::EmojiText::SetEmojitIndexDic({"h", "1\t[smile]\ts\t0.5\t0.25\t0.0625\t0\t2"});
  ui::SWTree words;
  for (const char16_t* word : {u"bad", u"ab", u"abcd", u"坏蛋"}) words.AddSensitiveWord(word);
  // Two texts that differ in their last unit, so that every set is a change.
  const std::string base = HostileText(state.range(0));
  const std::string texts[2] = {base + "a", base + "b"};
  const long lines = kUnitsPerIteration / state.range(0);
  long set = 0;
  for (auto _ : state) {
    for (long i = 0; i < lines; ++i) {
      const std::string& text = texts[set++ % 2];
      chat->SetText(text);
      pictures->SetText(text);
      engine::Canvas::UpdateCanvasesNow();
      benchmark::DoNotOptimize(words.ReplaceSensitiveWord(engine::ToUtf16(text)));
    }
  }
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(ProcessChatText)->Arg(400)->Arg(40000)->Unit(benchmark::kMillisecond);

const bool kChat = AddRatio({"hostile chat text per character, 40,000 units against 400",
                             "ProcessChatText/40000", "ProcessChatText/400", 1.5});

}  // namespace
}  // namespace ormo::bench
