// The recycling list's frame costs the same at 100,000 entries as at 100 and makes no items once filled;
// masking costs the same per character with 20,000 words as with 200.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/ui_image.h"
#include "ui/filter/sw_tree.h"
#include "ui/list/loop_scroll_rect.h"

namespace ormo::bench {
namespace {

using engine::SceneObject;

// A vertical list of `count` entries in three columns, over a 300 x 250 view, moving at a steady speed.
void ScrollRecyclingList(benchmark::State& state) {
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* view = SceneObject::Create("View")->AddComponent<engine::UIImage>();
  view->transform().SetParent(&canvas->transform(), false);
  view->rectTransform().SetSizeDelta({300, 250});
  auto* list = view->sceneObject().AddComponent<ui::LoopVerticalScrollRect>();
  auto* content = SceneObject::Create("Content");
  auto* rect = content->AddComponent<engine::RectTransform>();
  rect->SetParent(&view->transform(), false);
  rect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 400}, {0.5f, 1});
  auto* grid = content->AddComponent<engine::GridLayout>();
  grid->SetCellSize({100, 100});
  grid->SetConstraint(engine::GridLayout::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  list->SetContent(rect);
  list->ReflectInit();
  list->movementType = engine::ScrollRect::MovementType::Unrestricted;
  SceneObject* item = SceneObject::Create("Item");
  item->AddComponent<engine::UIImage>();
  item->SetActive(false);
  long made = 0;
  list->SetObjectSource([](std::string, int, int, bool, bool, SceneObject*) {},
                        [&](std::string, bool, int, bool, bool) {
                          ++made;
                          return static_cast<SceneObject*>(engine::Instantiate(item));
                        },
                        [](SceneObject*, bool) {});
  list->SetTemplatePath("UI/Item");
  long bound = 0;
  list->AddListener2(
      [&](std::vector<int> indices, std::vector<SceneObject*>) { bound += long(indices.size()); });
  list->SetTotalCount(int(state.range(0)));
  list->RefillCells(0);
  engine::World::RunFrame(0.02);
  const long filled = made;
  // Scroll down and back up, so that long and short lists do the same work.
  float speed = 1000;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 200 == 0) speed = -speed;
    list->SetVelocity({0, speed});
    engine::World::RunFrame(0.02);
  }
  state.counters["items made while scrolling"] = double(made - filled);
  benchmark::DoNotOptimize(bound);
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(ScrollRecyclingList)->Arg(100)->Arg(100000);

// Masking a chat line against a list of `words` words.
void MaskChatLine(benchmark::State& state) {
  ui::SWTree tree;
  for (long i = 0; i < state.range(0); ++i)
    tree.AddSensitiveWord(u"w" + std::u16string(1, char16_t(0x4E00 + i % 9000)) + char16_t(u'a' + i % 26));
  std::u16string line;
  for (int i = 0; i < 200; ++i) line += u"hello w\u4E01b there ";
  for (auto _ : state) benchmark::DoNotOptimize(tree.ReplaceSensitiveWord(line));
  state.SetItemsProcessed(state.iterations() * long(line.size()));
}
BENCHMARK(MaskChatLine)->Arg(200)->Arg(20000);

const bool kList = AddRatio({"recycling list frame, 100,000 entries against 100",
                             "ScrollRecyclingList/100000", "ScrollRecyclingList/100", 1.1});
const bool kFilter = AddRatio(
    {"masking per character, 20,000 words against 200", "MaskChatLine/20000", "MaskChatLine/200", 1.5});

}  // namespace
}  // namespace ormo::bench
