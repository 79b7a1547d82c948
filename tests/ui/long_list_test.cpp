#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/scene/world.h"
#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/ui_image.h"
#include "ui/list/long_scroll_rect.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A list over a 300 x 250 view at the screen's middle; items of 100 x 100 laid out by a grid of `across`
// items a line; a creation callback that names each item after its index and counts it.
class LongListTest : public UiTest {
 protected:
  template <class List>
  List* Make(ListAxis axis, int across, int count) {
    auto* view = Add<engine::UIImage>("View", Vector2(0),
                                      axis == ListAxis::Vertical ? Vector2(300, 250) : Vector2(250, 300));
    auto* rect = engine::SceneObject::Create("Content")->AddComponent<engine::RectTransform>();
    rect->SetParent(&view->transform(), false);
    grid = rect->sceneObject().AddComponent<engine::GridLayout>();
    grid->SetCellSize({100, 100});
    auto* fitter = rect->sceneObject().AddComponent<engine::FitToContent>();
    if (axis == ListAxis::Vertical) {
      rect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
      grid->SetConstraint(engine::GridLayout::Constraint::FixedColumnCount);
      fitter->SetVerticalFit(engine::FitToContent::FitMode::PreferredSize);
    } else {
      rect->SetPlacement({0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
      grid->SetConstraint(engine::GridLayout::Constraint::FixedRowCount);
      fitter->SetHorizontalFit(engine::FitToContent::FitMode::PreferredSize);
    }
    grid->SetConstraintCount(across);
    auto* made = view->sceneObject().template AddComponent<List>();
    made->SetContent(rect);
    list = made;
    made->SetPoolName("cell");
    auto* item = engine::SceneObject::Create("Item");
    item->AddComponent<engine::UIImage>()->rectTransform().SetSizeDelta({100, 100});
    made->SetTemplateSource(item);
    made->AddGoCreater([this](engine::SceneObject* object, int index) {
      EXPECT_FALSE(object->activeFlag()) << "an item is handed over before it is shown";
      object->set_name("cell" + std::to_string(index));
      created.push_back(index);
    });
    made->SetTotalCount(count);
    return made;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (engine::Transform* child : list->GetContent()->children())
      names.push_back(child->sceneObject().name());
    return names;
  }
  engine::SceneObject* Placed(const std::string& name) const {
    for (engine::Transform* child : list->GetContent()->children())
      if (child->sceneObject().name() == name) return &child->sceneObject();
    return nullptr;
  }
  // A turn of the wheel that moves the content by `by` towards the end of the data, then a frame.
  void Wheel(float by) {
    engine::PointerEventData data;
    data.scrollDelta = list->GetDimension(Vector2(0, 1)) != 0 ? Vector2(0, -by) : Vector2(0, by);
    list->OnScroll(data);
    list->StopMovement();
    Frame();
  }
  void Wheel(float by, int times) {
    for (int i = 0; i < times; ++i) Wheel(by);
  }
  // A drag of the screen from its middle by `by`, in four moves, a frame each.
  void Drag(Vector2 by) {
    const Vector2 from(667, 375);
    Touch(engine::TouchPhase::Began, from);
    for (int step = 1; step <= 4; ++step) Touch(engine::TouchPhase::Moved, from + by * (float(step) / 4));
    Touch(engine::TouchPhase::Ended, from + by);
  }

  LongScrollRect* list = nullptr;
  engine::GridLayout* grid = nullptr;
  std::vector<int> created;
};

TEST_F(LongListTest, AVerticalGridFillsAndFreesWholeLines) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 3, 100);
  list->RefillCells(0);
  // The view is 2.5 lines high: three lines cover it.
  EXPECT_THAT(created, ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list->ItemTypeStart(), 0);
  EXPECT_EQ(list->ItemTypeEnd(), 9);
  Frame();

  // Far down: the lines above are freed a whole line at a time, those below added; the last holds 99 alone.
  Wheel(100, 33);
  EXPECT_EQ(list->ItemTypeEnd(), 100);
  EXPECT_EQ(list->ItemTypeStart() % 3, 0);
  EXPECT_EQ(Names().back(), "cell99");
  EXPECT_EQ((list->ItemTypeEnd() - list->ItemTypeStart()) % 3, 1);
  EXPECT_EQ(created.size(), size_t(100)) << "every index made once";

  // Back to the top: the same items come back, none made again, lines whole.
  Wheel(-100, 40);
  Frames(50);
  EXPECT_EQ(list->ItemTypeStart(), 0);
  EXPECT_EQ(Names().front(), "cell0");
  EXPECT_EQ(list->ItemTypeEnd() % 3, 0);
  EXPECT_EQ(created.size(), size_t(100));
  // What stays on screen keeps its place while lines come and go: the first line is at the view's top.
  EXPECT_NEAR(static_cast<engine::RectTransform&>(Placed("cell0")->transform()).GetWorldCorners()[1].y,
              375 + 125, 0.5);
}

TEST_F(LongListTest, AParkedItemComesBackAsItWas) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 20);
  list->RefillCells(0);
  Frame();
  engine::SceneObject* first = Placed("cell0");
  ASSERT_NE(first, nullptr);
  first->transform().SetLocalScale({2, 2, 2});  // state of its own
  Wheel(100, 8);
  EXPECT_EQ(Placed("cell0"), nullptr);
  EXPECT_FALSE(first->activeInHierarchy()) << "parked under the hidden pool";
  EXPECT_TRUE(first->GetComponent<PoolObject>()->isPooled);
  Wheel(-100, 12);
  EXPECT_EQ(Placed("cell0"), first);
  EXPECT_EQ(first->transform().localScale(), Vector3(2));
  EXPECT_FALSE(first->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(created.size(), size_t(std::set<int>(created.begin(), created.end()).size()));
}

TEST_F(LongListTest, GetItemAtIndexMakesAnUnseenItemOnceAndShowsItLater) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 20);
  EXPECT_EQ(list->GetItemAtIndex(5), nullptr) << "before the cache exists";
  list->RefillCells(0);
  engine::SceneObject* item = list->GetItemAtIndex(12);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(created.back(), 12);
  EXPECT_FALSE(item->activeFlag());
  EXPECT_EQ(item->transform().parent(), nullptr);
  EXPECT_TRUE(item->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(list->GetItemAtIndex(12), item);
  EXPECT_EQ(list->GetItemAtIndex(20), nullptr);
  EXPECT_EQ(list->GetItemAtIndex(-1), nullptr);
  const size_t made = created.size();
  Wheel(100, 11);
  EXPECT_EQ(Placed("cell12"), item);
  EXPECT_EQ(std::count(created.begin(), created.end(), 12), 1);
  EXPECT_GT(created.size(), made);
}

TEST_F(LongListTest, RefreshAndClearEmptyTheContentIntoTheCache) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 4);
  list->RefillCells(2);
  EXPECT_THAT(Names(), ElementsAre("cell2", "cell3"));
  list->RefreshCells();
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(list->ItemTypeStart(), 2);
  EXPECT_EQ(list->ItemTypeEnd(), 4) << "counted on from the start, capped at the count";
  list->RefillCells(0);
  list->ClearCells();
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(list->ItemTypeEnd(), 0);
  list->RefillCells(0);
  EXPECT_TRUE(Names().empty()) << "the count is 0 now";
}

TEST_F(LongListTest, RefillOffsetsOutsideTheDataAreClamped) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 5);
  list->RefillCells(50);
  EXPECT_EQ(list->ItemTypeStart(), 5);
  EXPECT_TRUE(Names().empty());
  list->RefillCells(-7);
  EXPECT_EQ(list->ItemTypeStart(), 0);
  EXPECT_THAT(Names(), ElementsAre("cell0", "cell1", "cell2"));
  list->reverseDirection = true;
  list->RefillCells(-3);  // counted from the end: past it
  EXPECT_EQ(list->ItemTypeEnd(), 5);
  EXPECT_EQ(list->ItemTypeStart(), 2);
}

TEST_F(LongListTest, FillingFromTheEndShowsTheLastItemsAndRefusesGrids) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 10);
  list->RefillCellsFromEnd(0);
  EXPECT_THAT(Names(), ElementsAre("cell7", "cell8", "cell9"));
  // Three lines of 100 in a view of 250: the content stands 50 up, so the last line's bottom is the view's.
  EXPECT_FLOAT_EQ(list->GetContent()->anchoredPosition().y, 50);

  auto* two = Make<LongVerticalScrollRect>(ListAxis::Vertical, 2, 10);
  two->RefillCellsFromEnd(0);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(two->ItemTypeEnd(), 0);
}

TEST_F(LongListTest, ALargerCountGrowsTheLiveCacheAndKeepsItsItems) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 3);
  list->RefillCells(0);
  engine::SceneObject* first = Placed("cell0");
  list->SetTotalCount(30);
  Wheel(100, 30);
  EXPECT_EQ(Names().back(), "cell29");
  Wheel(-100, 35);
  EXPECT_EQ(Placed("cell0"), first);
  EXPECT_EQ(std::count(created.begin(), created.end(), 0), 1);
}

TEST_F(LongListTest, AfterAResetTheItemsLeftInTheContentGoAtOnce) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 10);
  list->RefillCells(0);
  engine::SceneObject* first = Placed("cell0");
  const engine::Handle<engine::SceneObject> kept(first);
  engine::Handle<engine::SceneObject> pool = list->itemSource->pool;
  list->ResetItemSource();
  EXPECT_FALSE(list->itemSource->inited);
  list->RefreshCells();
  EXPECT_TRUE(Names().empty()) << "destroyed items leave the content at once";
  EXPECT_EQ(first->transform().parent(), nullptr);
  Frame();
  EXPECT_FALSE(kept);
  EXPECT_FALSE(pool);
  // The next fill makes a new cache and new items.
  created.clear();
  list->RefillCells(0);
  EXPECT_THAT(created, ElementsAre(0, 1, 2));
}

TEST_F(LongListTest, DestroyingTheListTakesItsPoolAndTemplateCopyWithIt) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 10);
  list->RefillCells(0);
  Wheel(100, 4);
  const engine::Handle<engine::SceneObject> pool = list->itemSource->pool,
                                            copy = list->itemSource->templateSource;
  ASSERT_TRUE(pool && copy);
  ASSERT_GT(pool->transform().childCount(), 0) << "some items are parked";
  engine::Destroy(&list->sceneObject());
  Frames(2);  // the list goes at the end of one frame, what it destroys then at the end of the next
  EXPECT_FALSE(pool);
  EXPECT_FALSE(copy);
}

TEST_F(LongListTest, WithoutATemplateNothingIsPlacedAndNoIndexAdvances) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 10);
  list->DestroyTemplateSource();
  Frame();
  list->RefillCells(0);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(list->ItemTypeEnd(), 0);
  EXPECT_FALSE(list->itemSource->inited);
}

TEST_F(LongListTest, BadScrollTargetsOnlyWarn) {
  std::vector<std::string> log;
  const int listener =
      engine::Log::AddListener([&](const engine::LogRecord& r) { log.emplace_back(r.text); });
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 10);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(10, 500, true);
  list->SrollToCell(-1, 500, true);
  list->SrollToCell(3, 0, true);
  list->SrollToCell(3, std::numeric_limits<float>::infinity(), true);
  Frames(10);
  engine::Log::RemoveListener(listener);
  EXPECT_THAT(log, testing::IsSupersetOf(
                       {"invalid index 10", "invalid index -1", "invalid speed 0", "invalid speed inf"}));
  EXPECT_EQ(list->GetContent()->anchoredPosition().y, 0);
}

// The scroll to a cell, on both axes: the target's leading edge ends at the view's.
TEST_F(LongListTest, ScrollToACellWithReboundStopsAtTheViewsEdgeOnBothAxes) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 50);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(20, 2000, true);
  Frames(80);
  ASSERT_NE(Placed("cell20"), nullptr);
  EXPECT_NEAR(static_cast<engine::RectTransform&>(Placed("cell20")->transform()).GetWorldCorners()[1].y,
              375 + 125, 1);
  EXPECT_EQ(list->velocity(), Vector2(0));

  engine::World::Clear();
  UiTest::SetUp();
  created.clear();
  Make<LongHorizontalScrollRect>(ListAxis::Horizontal, 1, 50);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(30, 2000, true);
  Frames(80);
  ASSERT_NE(Placed("cell30"), nullptr);
  EXPECT_NEAR(static_cast<engine::RectTransform&>(Placed("cell30")->transform()).GetWorldCorners()[0].x,
              667 - 125, 1);
  // Back to an earlier one.
  list->SrollToCell(2, 2000, true);
  Frames(80);
  ASSERT_NE(Placed("cell2"), nullptr);
  EXPECT_NEAR(static_cast<engine::RectTransform&>(Placed("cell2")->transform()).GetWorldCorners()[0].x,
              667 - 125, 1);
}

TEST_F(LongListTest, WithoutReboundOnlyAVerticalListMoves) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 50);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(5, 1000, false);
  Frames(60);
  // It runs until the line before the target stands at the view's top.
  ASSERT_NE(Placed("cell4"), nullptr);
  EXPECT_NEAR(static_cast<engine::RectTransform&>(Placed("cell4")->transform()).GetWorldCorners()[1].y,
              375 + 125, 1.01);

  engine::World::Clear();
  UiTest::SetUp();
  Make<LongHorizontalScrollRect>(ListAxis::Horizontal, 1, 50);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(1, 1000, false);
  Frames(30);
  EXPECT_EQ(list->GetContent()->anchoredPosition().x, 0) << "the target is in the content: it stays";
}

TEST_F(LongListTest, AHiddenListStillDragsButNeitherCoastsNorReports) {
  Make<LongVerticalScrollRect>(ListAxis::Vertical, 1, 50);
  list->RefillCells(0);
  int reports = 0;
  list->m_OnValueChanged->AddListener([&](Vector2) { ++reports; });
  Frame();
  list->SetHideFlag(true);
  reports = 0;
  Drag({0, 200});
  const float dragged = list->GetContent()->anchoredPosition().y;
  EXPECT_GT(dragged, 100);
  Frames(10);
  EXPECT_EQ(list->GetContent()->anchoredPosition().y, dragged) << "no inertia while hidden";
  EXPECT_EQ(reports, 0);
  list->SetHideFlag(false);
  Frames(10);
  EXPECT_GT(reports, 0);
}

// A wheel moves the content without any velocity, so nothing held back the freeing of lines at the start
// while it stood past the last item: the content sprang back with only its last line, at the view's start.
TEST_F(LongListTest, AWheelPastTheLastItemSpringsBackWithTheViewFull) {
  for (const ListAxis axis : {ListAxis::Vertical, ListAxis::Horizontal}) {
    SCOPED_TRACE(axis == ListAxis::Vertical ? "vertical" : "horizontal");
    if (axis == ListAxis::Vertical) {
      Make<LongVerticalScrollRect>(axis, 3, 47)->horizontal = false;
    } else {
      Make<LongHorizontalScrollRect>(axis, 3, 47)->vertical = false;
    }
    list->RefillCells(0);
    Frame();
    Wheel(330, 10);
    Frames(60);
    EXPECT_EQ(list->ItemTypeEnd(), 47);
    EXPECT_NE(Placed("cell46"), nullptr);
    const Bounds content = engine::RectPoints::BoundsRelativeTo(list->viewRect(), *list->GetContent());
    const Rect view = list->viewRect().rect();
    if (axis == ListAxis::Vertical) {
      EXPECT_NEAR(content.min().y, view.min().y, 0.5) << "the last line ends at the view's bottom";
      EXPECT_GE(content.max().y, view.max().y - 0.5) << "and the lines above it reach its top";
    } else {
      EXPECT_NEAR(content.max().x, view.max().x, 0.5) << "the last line ends at the view's right";
      EXPECT_LE(content.min().x, view.min().x + 0.5) << "and the lines before it reach its left";
    }
  }
}

}  // namespace
}  // namespace ormo::ui::test
