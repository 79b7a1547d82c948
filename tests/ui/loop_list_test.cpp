/*
 * Drives a recycling vertical list straight from C++ and watches it through its callbacks. The
 * fixture builds a view, a content with a grid and a fitter, and one template item; when the list
 * asks for an item, a lambda clones the template and counts it in `made`. The list then reports
 * each change to the batch listener, which renames the items after their indices, so a test can
 * read what is bound from the names of the content's children. A test sets the total count before
 * it refills, and clears `batches` when it cares only about what follows.
 */
#include <gmock/gmock.h>

#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/ui_image.h"
#include "ui/list/loop_scroll_rect.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A vertical list over a 300 x 250 view, items of 100 x 100 in three columns, fed by a pool that copies
// one template and counts what it made.
class LoopListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* view = Add<engine::UIImage>("View", Vector2(0), Vector2(300, 250));
    list = view->sceneObject().AddComponent<LoopVerticalScrollRect>();
    auto* content = engine::SceneObject::Create("Content");
    auto* rect = content->AddComponent<engine::RectTransform>();
    rect->SetParent(&view->transform(), false);
    // Anchored to the view's top edge with the pivot at the content's own top,
    // `anchoredPosition().y` reads as the distance scrolled: 100 hides exactly one line.
    rect->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    grid = content->AddComponent<engine::GridLayout>();
    grid->SetCellSize({100, 100});
    grid->SetConstraint(engine::GridLayout::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto* fitter = content->AddComponent<engine::FitToContent>();
    fitter->SetVerticalFit(engine::FitToContent::FitMode::PreferredSize);
    list->SetContent(rect);
    list->ReflectInit();
    item = engine::SceneObject::Create("Item");
    item->AddComponent<engine::UIImage>()->rectTransform().SetSizeDelta({100, 100});
    item->SetActive(false);
    // The return operation does nothing, so an item given back is not handed out again. `made`
    // therefore counts each request, and a steady `made` proves that the list reuses what it
    // holds.
    list->SetObjectSource([](std::string, int, int, bool, bool, engine::SceneObject*) {},
                          [this](std::string, bool, int, bool, bool) {
                            ++made;
                            return static_cast<engine::SceneObject*>(engine::Instantiate(item));
                          },
                          [](engine::SceneObject*, bool) {});
    list->SetTemplatePath("UI/Item");
    // A batch mixes two kinds of entry: an index with an item has just been bound, an index with a
    // null item has just left the view. `left` gathers the latter over the whole test and is not
    // emptied when a test clears `batches`.
    list->AddListener2([this](std::vector<int> indices, std::vector<engine::SceneObject*> items) {
      batches.push_back(indices);
      for (size_t i = 0; i < indices.size(); ++i)
        if (items[i])
          items[i]->set_name("cell" + std::to_string(indices[i]));
        else
          left.push_back(indices[i]);
    });
  }
  // Child order is display order, so the front name belongs to the first cell of the first line.
  // Names count from 1 while `GetItemTypeStart` counts from 0: a start of 9 shows "cell10" first.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (engine::Transform* child : list->GetContent()->children())
      names.push_back(child->sceneObject().name());
    return names;
  }
  // Presses at the view's centre and moves in four equal steps, so `Drag(200)` passes y = 425,
  // 475, 525 and 575 before the release. A positive `dy` goes up the screen and brings later items
  // into view.
  void Drag(float dy) {
    Touch(engine::TouchPhase::Began, {667, 375});
    for (int step = 1; step <= 4; ++step) Touch(engine::TouchPhase::Moved, {667, 375 + dy * float(step) / 4});
    Touch(engine::TouchPhase::Ended, {667, 375 + dy});
  }

  LoopVerticalScrollRect* list = nullptr;
  engine::GridLayout* grid = nullptr;
  engine::SceneObject* item = nullptr;
  int made = 0;
  std::vector<std::vector<int>> batches;
  std::vector<int> left;
};

TEST_F(LoopListTest, ARefillBindsWholeLinesFromTheOffsetsLineInOneBatch) {
  list->SetTotalCount(100);
  list->RefillCells(10);
  // Offset 10 lies in the line that holds offsets 9 to 11, so the start falls back to 9. The end
  // is exclusive: 9 plus four lines of three is 21.
  EXPECT_EQ(list->GetItemTypeStart(), 9);
  // The view is 2.5 lines high: three lines and one spare, from index 10 up.
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_THAT(batches[0], ElementsAreArray({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
  EXPECT_EQ(made, 12);
  EXPECT_EQ(Names().front(), "cell10");
  EXPECT_EQ(list->GetItemTypeEnd(), 21);
}

TEST_F(LoopListTest, ScrollingMovesALineAndReportsLeavingIndices) {
  list->SetTotalCount(100);
  list->RefillCells(0);
  batches.clear();
  Frame();
  // The spare line lies 150 below the view; moving 50 past it binds the next line at the end.
  list->GetContent()->SetAnchoredPosition({0, 200});
  list->StopMovement();
  Frame();
  ASSERT_FALSE(batches.empty());
  // Each moved item reports its new index, then the one it gave up: the item of 1 becomes 13, that
  // of 2 becomes 14, that of 3 becomes 15.
  EXPECT_THAT(batches[0], ElementsAreArray({13, 1, 14, 2, 15, 3}));
  EXPECT_THAT(left, ElementsAre(1, 2, 3));
  EXPECT_EQ(list->GetItemTypeStart(), 3);
  // Moving the first line to the end shifts the rest up by 100, so the list takes 100 off the
  // position (200 - 100) and the cells in view stay where they were.
  EXPECT_FLOAT_EQ(list->GetContent()->anchoredPosition().y, 100);
  EXPECT_EQ(Names().front(), "cell4");
  EXPECT_EQ(made, 12);
}

TEST_F(LoopListTest, TheLastLineIsCompletedPastTheCount) {
  list->SetTotalCount(10);
  list->RefillCells(9);
  ASSERT_EQ(batches.size(), 1u);
  // Offset 9 is the last line, too little to fill the view, so the refill starts further back. The
  // last line is completed to three, which hands the listener 11 and 12 although the count is 10.
  EXPECT_THAT(batches[0], ElementsAreArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  list->SetLineMaxCount(false);
  batches.clear();
  list->RefillCells(0);
  EXPECT_THAT(batches.at(0), ElementsAreArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// With nothing to show, start and end are both 0, an empty range, and the content keeps no
// children.
TEST_F(LoopListTest, EmptyCountsAndMissingPiecesLeaveTheListEmpty) {
  list->SetTotalCount(0);
  list->RefillCells(0);
  EXPECT_EQ(list->GetItemTypeStart(), 0);
  EXPECT_EQ(list->GetItemTypeEnd(), 0);
  EXPECT_TRUE(Names().empty());
  list->SetTemplatePath("");
  list->SetTotalCount(5);
  list->RefillCells(0);
  EXPECT_TRUE(Names().empty());
}

TEST_F(LoopListTest, ADragAndFlingRecyclesWithoutNewItems) {
  list->SetTotalCount(1000);
  list->RefillCells(0);
  Frame();
  Drag(200);
  Frames(30);
  EXPECT_GT(list->GetItemTypeStart(), 0);
  EXPECT_EQ(made, 12);
  // However far the fling went, the list holds whole lines: four of three.
  EXPECT_EQ(list->GetItemTypeEnd() - list->GetItemTypeStart(), 12);
  // Back at the top, pulling down springs back to the first line.
  list->RefillCells(0);
  Frame();
  Drag(-120);
  // Checked before further frames run, because the spring already pulls the content back during
  // them.
  EXPECT_LT(list->GetContent()->anchoredPosition().y, 0);
  Frames(60);
  EXPECT_NEAR(list->GetContent()->anchoredPosition().y, 0, 0.5);
}

TEST_F(LoopListTest, ScrollToACellBringsItToTheTop) {
  list->SetTotalCount(100);
  list->RefillCells(0);
  Frame();
  list->SrollToCell(31, 3000);
  Frames(40);
  engine::SceneObject* target = nullptr;
  // Items change their index while the list scrolls, so the cell is looked up by its present name.
  // 31 opens a line (31, 32, 33), which is why its own top edge can be compared with the view's.
  for (engine::Transform* child : list->GetContent()->children())
    if (child->sceneObject().name() == "cell31") target = &child->sceneObject();
  ASSERT_NE(target, nullptr);
  const auto& cell = static_cast<engine::RectTransform&>(target->transform());
  // Its top edge stands at the view's top (the view is 250 high around the screen's middle).
  EXPECT_NEAR(cell.GetWorldCorners()[1].y, 375 + 125, 1);
  EXPECT_EQ(made, 12);
}

}  // namespace
}  // namespace ormo::ui::test
