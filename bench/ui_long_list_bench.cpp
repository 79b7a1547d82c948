// The long list's frame costs the same with 5,000 parked items as with 50: parked items take no layout,
// and scrolling over items already made makes none.
#include <benchmark/benchmark.h>

#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/ui_image.h"
#include "ui/list/long_scroll_rect.h"

namespace ormo::bench {
namespace {

using engine::SceneObject;

// A vertical list in three columns over a 300 x 250 view, first run down to its end so that `parked` items
// are made and parked, then moved up and down near the end at a steady speed.
void ScrollLongList(benchmark::State& state) {
  const int parked = int(state.range(0));
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* view = SceneObject::Create("View")->AddComponent<engine::UIImage>();
  view->transform().SetParent(&canvas->transform(), false);
  view->rectTransform().SetSizeDelta({300, 250});
  auto* rect = SceneObject::Create("Content")->AddComponent<engine::RectTransform>();
  rect->SetParent(&view->transform(), false);
  rect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto* grid = rect->sceneObject().AddComponent<engine::GridLayout>();
  grid->SetCellSize({100, 100});
  grid->SetConstraint(engine::GridLayout::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  rect->sceneObject().AddComponent<engine::FitToContent>()->SetVerticalFit(
      engine::FitToContent::FitMode::PreferredSize);
  auto* list = view->sceneObject().AddComponent<ui::LongVerticalScrollRect>();
  list->SetContent(rect);
  list->movementType = engine::ScrollRect::MovementType::Unrestricted;
  list->inertia = false;
  SceneObject* item = SceneObject::Create("Item");
  item->AddComponent<engine::UIImage>();
  list->SetPoolName("bench");
  list->SetTemplateSource(item);
  long made = 0;
  list->AddGoCreater([&](SceneObject*, int) { ++made; });
  list->SetTotalCount(parked + 60);
  list->RefillCells(0);
  engine::World::RunFrame(0.02);
  const auto wheel = [&](float by) {
    engine::PointerEventData data;
    data.scrollDelta = {0, -by};
    list->OnScroll(data);
    engine::World::RunFrame(0.02);
  };
  // Down to the end, so that every earlier index is made and parked.
  for (int guard = 0; list->ItemTypeEnd() < parked + 60 && guard < 100000; ++guard) wheel(2000);
  list->RefillCells(parked - parked % 3);
  engine::World::RunFrame(0.02);
  const long filled = made;
  float step = -20;  // back into the parked items first, then forth again
  int frame = 0;
  long shifts = 0;
  for (auto _ : state) {
    if (++frame % 40 == 0) step = -step;
    const int first = list->ItemTypeStart();
    wheel(step);
    shifts += list->ItemTypeStart() != first;
  }
  state.counters["items made while scrolling"] = double(made - filled);
  state.counters["frames that moved lines"] =
      benchmark::Counter(double(shifts), benchmark::Counter::kAvgIterations);
  engine::World::Clear();
  ResetGlobals();
}
BENCHMARK(ScrollLongList)->Arg(50)->Arg(5000);

const bool kLongList = AddRatio(
    {"long list frame, 5,000 parked items against 50", "ScrollLongList/5000", "ScrollLongList/50", 1.1});

}  // namespace
}  // namespace ormo::bench
