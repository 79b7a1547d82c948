/*
 * Masks listed words in a text and feeds the word list in over several frames. Both load calls
 * split their text into lines and start the same routine, which fills one shared tree that
 * searches read at any stage. Clear drops the tree and raises a counter, which the routine
 * compares after the wait before each batch.
 */
#include "ui/filter/keyword_filter.h"

#include <memory>

#include "core/host/app_host.h"
#include "engine/base/global.h"
#include "engine/text/utf.h"
#include "ui/text/unicode_text.h"

namespace ormo::ui {
namespace {

struct FilterState {
  std::unique_ptr<SWTree> tree;
  int generation = 0;  // raised by Clear, so that a running load knows its tree is gone
};

Global<FilterState> state;

void StartLoad(std::string_view text) {
  core::AppHost::StartHostedRoutine(KeywordFilter::ParseSensitiveWord(SplitLines(text)));
}

}  // namespace

SWTree& KeywordFilter::Tree() {
  if (!state->tree) state->tree = std::make_unique<SWTree>();
  return *state->tree;
}

std::string KeywordFilter::searchKeyword(const std::string& text) {
  const std::u16string units = engine::ToUtf16(text);
  return engine::ToUtf8(Tree().ReplaceSensitiveWord(units));
}

void KeywordFilter::LoadRescource(engine::TextAsset* asset) {
  if (!asset) return;
  StartLoad(asset->text());
}

void KeywordFilter::LoadString(const std::string& text) {
  if (text.empty()) return;
  StartLoad(text);
}

void KeywordFilter::Clear() {
  state->tree.reset();
  ++state->generation;
}

engine::Routine KeywordFilter::ParseSensitiveWord(std::vector<std::string> lines) {
  const int generation = state->generation;
  size_t next = 0;
  while (next < lines.size()) {
    // The wait comes before each batch, so 120 lines go in as 50, 50 and 20 on three frames.
    co_await engine::NextFrame();
    // Without this test, a load begun before Clear would put its remaining words into the fresh
    // tree.
    if (state->generation != generation) co_return;
    SWTree& tree = Tree();
    for (int n = 0; n < kLinesPerFrame && next < lines.size(); ++n, ++next) {
      const std::u16string units = engine::ToUtf16(lines[next]);
      tree.AddSensitiveWord(TrimSpace(std::u16string_view(units)));
    }
  }
  co_await engine::NextFrame();
}

}  // namespace ormo::ui
