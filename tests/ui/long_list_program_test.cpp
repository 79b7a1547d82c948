// The long list as a game's screen uses it: the real packer packs a screen with a vertical and a horizontal
// list and a cell template, the client runs headless, the scripts fill the lists, and touches are injected
// between frames.
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::ui::test {
namespace {

// A 300 x 250 vertical list of three columns left of the middle, a 250 x 100 horizontal list right of it;
// both views are raycast targets, so touches on them drag.
constexpr const char* kScreen = R"({
  "name": "Bag",
  "layer": 5,
  "components": [{"type": "Canvas", "renderMode": 0}, {"type": "UIRaycaster"}],
  "children": [
    {"name": "VList", "layer": 5,
     "components": [
       {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [300, 250]},
       {"type": "Image", "color": [0.1, 0.1, 0.1, 1]},
       {"type": "LongVerticalScrollRect", "content": "VList/Content", "horizontal": false, "rubberScale": 0.5,
        "itemSource": {"poolName": "bag", "templateName": "UI/Bag/Cell.template", "poolSize": 10}}],
     "children": [
       {"name": "Content", "layer": 5,
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 0]},
          {"type": "GridLayout", "cellSize": [100, 100], "constraint": 1, "constraintCount": 3},
          {"type": "FitToContent", "verticalFit": 2}]}]},
    {"name": "HList", "layer": 5,
     "components": [
       {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [250, 100]},
       {"type": "Image", "color": [0.1, 0.1, 0.1, 1]},
       {"type": "LongHorizontalScrollRect", "content": "HList/Content", "vertical": false,
        "itemSource": {"poolName": "belt"}}],
     "children": [
       {"name": "Content", "layer": 5,
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
           "sizeDelta": [0, 0]},
          {"type": "GridLayout", "cellSize": [100, 100], "spacing": [10, 0], "constraint": 2,
           "constraintCount": 1},
          {"type": "FitToContent", "horizontalFit": 2}]}]}
  ]
})";

// The root object's name is a placeholder: the creation callback in kOpen renames each item to its
// list's key plus its index, such as "v0" or "h20", and the tests look items up by those names.
// The 100 x 100 size equals the cellSize of both grids.
constexpr const char* kCell = R"({
  "name": "Cell", "layer": 5,
  "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]
})";

// Opens the screen and fills both lists; `made` records the creation calls of each.
constexpr const char* kOpen = R"(
  local R = ResourceManager.Instance
  if not Engine.SceneObject.Find("EventSystem") then
    Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)
  end
  screen = R:LoadTemplate("UI/Bag/Lists.template")
  vlist = screen.transform:Find("VList").sceneObject:GetComponent(LongVerticalScrollRect)
  hlist = screen.transform:Find("HList").sceneObject:GetComponent(LongHorizontalScrollRect)
  made = { v = {}, h = {} }
  reports = 0
  local function fill(list, key, count)
    list:SetTemplateSource(R:LoadTemplate("UI/Bag/Cell.template"))
    list:AddGoCreater(function(item, index)
      assert(not item.activeFlag, "handed over before it shows")
      item.name = key .. index
      table.insert(made[key], index)
    end)
    list:SetTotalCount(count)
    list:RefillCells(0)
  end
  fill(vlist, "v", 100)
  fill(hlist, "h", 40)
  vlist.onValueChanged:AddListener(function(position) reports = reports + 1 end)

  -- The placed item of a name, or nil.
  function placed(list, name)
    local content = list.content
    for i = 0, content.childCount - 1 do
      local child = content:GetChild(i)
      if child.sceneObject.name == name then return child end
    end
  end
  -- The world corners of a placed item: 1 lower left, 2 upper left.
  function corner(list, name, which)
    local item = placed(list, name)
    return item and item:GetWorldCorners()[which]
  end
)";

// Google Test builds a new fixture for each test, so each test starts with its own client and with
// both lists freshly filled at index 0. Within a test, values pass from one script call to the
// next through Lua globals such as `vlist`, `made` and `start`; a `local` ends with its call. A
// script call returns an empty string on success and the error text when an assert fails, hence
// the comparisons with "".
class LongListProgramTest : public ::testing::Test {
 protected:
  // The ASSERT macros matter here: a fatal failure in SetUp keeps the test body from running
  // against a screen that did not open.
  void SetUp() override {
    ASSERT_TRUE(client.Start());
    // While `ready` is still nil the Lua assert raises, so the returned text is not empty and the
    // stepping goes on, up to 300 frames. kOpen has to come after this, when the start script has
    // run.
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
    ASSERT_EQ(client.Lua(kOpen), "");
    client.Step(2);
  }
  // A drag from `from` by `by` in `moves` moves, a frame each, and the release.
  void Drag(Vector2 from, Vector2 by, int moves = 4) {
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, from);
    client.Step();
    for (int step = 1; step <= moves; ++step) {
      // Both operands are cast because an integer division would give 0 for each step before the
      // last. With `by` = {0, 200} and 8 moves, the finger advances 25 a frame.
      engine::Input::InjectTouch(0, engine::TouchPhase::Moved, from + by * (float(step) / float(moves)));
      client.Step();
    }
    // The release is at the point the last move reached, so it adds no distance of its own. How
    // fast the list leaves the finger depends on `by` and `moves`: 240 in 2 moves is 120 a frame.
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, from + by);
    client.Step();
  }
  std::string Lua(const std::string& text) { return client.Lua(text); }

  // Centre of each view in screen points: the screen's middle (667, 375) shifted by the
  // anchoredPosition in kScreen. The views' edges follow from it: the vertical one has its top at
  // 375 + 125 = 500, the horizontal one its left at 967 - 125 = 842. Moving a view in kScreen
  // means changing these and the corner checks too.
  static constexpr Vector2 kVList{667 - 300, 375};
  static constexpr Vector2 kHList{667 + 300, 375};

  // The paths below assets/ must match the names kOpen passes to LoadTemplate.
  ormo::test::TestClient client{ormo::test::FileTree{{"lua/Main.lua", "ready = true"},
                                                     {"assets/UI/Bag/Lists.template", kScreen},
                                                     {"assets/UI/Bag/Cell.template", kCell}}};
};

TEST_F(LongListProgramTest, ContentSettingsLoadAndTheFirstFillShowsWholeLines) {
  // ItemTypeEnd is one past the last placed index. A view of 250 over lines of 100 needs three
  // lines, and three columns make that indices 0 to 8, so the end is 9. In the horizontal list two
  // cells end at 210, short of 250, and the third reaches 320. Index 100 is the first one outside
  // a count of 100.
  EXPECT_EQ(Lua(R"(
    assert(vlist.rubberScale == 0.5 and not vlist.reverseDirection)
    assert(vlist.itemSource.poolName == "bag" and hlist.itemSource.poolName == "belt")
    assert(LongScrollRect.MovementType.Clamped == 2 and LongScrollRect.ScrollbarVisibility.AutoHide == 1)
    assert(vlist.ItemTypeStart == 0 and vlist.ItemTypeEnd == 9, vlist.ItemTypeEnd)
    assert(#made.v == 9 and made.v[1] == 0 and made.v[9] == 8)
    -- 250 wide at 110 a cell: three cover it.
    assert(hlist.ItemTypeEnd == 3 and #made.h == 3)
    local cache = vlist.itemSource
    assert(cache.pool.name == "bagPool" and not cache.pool.activeFlag and cache.inited)
    assert(cache.templateSource.name == "bagTemplateSource" and not cache.templateSource.activeFlag)
    assert(placed(vlist, "v0") and corner(vlist, "v0", 2).y == 375 + 125)
    assert(vlist:GetItemAtIndex(100) == nil and vlist:GetItemAtIndex(-1) == nil)
  )"),
            "");
}

TEST_F(LongListProgramTest, ADragAndAFlingMoveTheListAndMakeEachItemOnce) {
  // A slow drag up by 200: the content follows the finger.
  Drag(kVList, {0, 200}, 8);
  // The listener was added after the fills, so `reports` counts changes from scrolling and not
  // from filling.
  ASSERT_EQ(Lua("y0 = vlist.content.anchoredPosition.y; assert(reports > 0)"), "");
  // A fling: released in motion, it coasts on and slows down.
  Drag(kVList, {0, 240}, 2);
  // Both values are taken right after the release and kept as globals, as the baseline for the
  // checks 60 frames later.
  ASSERT_EQ(Lua("start = vlist.ItemTypeStart; coasted = vlist.velocity.y; assert(coasted > 100, coasted)"),
            "");
  client.Step(60);
  EXPECT_EQ(Lua(R"(
    assert(vlist.ItemTypeStart > start, "lines freed at the top as it went")
    assert(math.abs(vlist.velocity.y) < coasted, "slowing")
    local seen = {}
    for _, index in ipairs(made.v) do assert(not seen[index], "made twice: " .. index); seen[index] = true end
    assert(vlist.ItemTypeEnd - vlist.ItemTypeStart < #made.v, "only the lines near the view are placed")
  )"),
            "");
  // Pulled down past the first item: the rubber band gives half as much, then it springs back.
  ASSERT_EQ(Lua("vlist:RefillCells(0)"), "");
  client.Step(2);
  Drag(kVList, {0, -150}, 6);
  // 125 past the edge in a view of 250 gives 54 at full scale.
  ASSERT_EQ(Lua("pulled = vlist.content.anchoredPosition.y; assert(pulled < -20 and pulled > -35, pulled)"),
            "");
  client.Step(60);
  EXPECT_EQ(Lua("assert(math.abs(vlist.content.anchoredPosition.y) < 0.5, vlist.content.anchoredPosition.y)"),
            "");
}

TEST_F(LongListProgramTest, TheHorizontalListDragsLeftAndRefillsFromAnOffset) {
  Drag(kHList, {-300, 0}, 6);
  client.Step(40);
  // The content holds just the placed items, so its position is not the distance from item 0:
  // after a refill at 20 it reads 0, not 20 * 110 = 2200. Use ItemTypeStart or the normalized
  // position to tell where a list stands in its data.
  EXPECT_EQ(Lua(R"(
    assert(hlist.ItemTypeStart > 0, hlist.ItemTypeStart)
    assert(hlist.horizontalNormalizedPosition > 0)
    hlist:RefillCells(20)
    assert(hlist.ItemTypeStart == 20 and placed(hlist, "h20"))
    assert(hlist.content.anchoredPosition.x == 0)
  )"),
            "");
  client.Step(2);
  EXPECT_EQ(Lua("assert(math.abs(corner(hlist, 'h20', 1).x - (667 + 300 - 125)) < 0.5)"), "");
}

TEST_F(LongListProgramTest, ScrollingToACellBringsItToTheLeadingEdgeOnBothAxes) {
  ASSERT_EQ(Lua("vlist:SrollToCell(60, 4000, true); hlist:SrollToCell(30, 3000, true)"), "");
  client.Step(120);
  EXPECT_EQ(Lua(R"(
    assert(placed(vlist, "v60"), "the target is shown")
    assert(math.abs(corner(vlist, "v60", 2).y - (375 + 125)) < 1, corner(vlist, "v60", 2).y)
    assert(math.abs(corner(hlist, "h30", 1).x - (667 + 300 - 125)) < 1, corner(hlist, "h30", 1).x)
    assert(vlist.velocity.y == 0 and hlist.velocity.x == 0)
  )"),
            "");
  // Stopped half way, it stays where it stopped; bad targets only warn.
  ASSERT_EQ(Lua("vlist:SrollToCell(0, 500, true)"), "");
  client.Step(10);
  // The exact comparison ten frames later works because nothing may move the content after the
  // stop; leftover velocity would show up as a difference.
  ASSERT_EQ(Lua("vlist:StopScrollToCell(); stopped = vlist.content.anchoredPosition.y"), "");
  client.Step(10);
  EXPECT_EQ(Lua(R"(
    assert(vlist.content.anchoredPosition.y == stopped)
    vlist:SrollToCell(100, 500, true)
    vlist:SrollToCell(5, -1, true)
  )"),
            "");
}

TEST_F(LongListProgramTest, NewLargerDataAndResetsNeverReachPastTheCache) {
  // From 390 three lines cover the view, so the end is 390 + 9 = 399 and the last item, 399, is
  // not placed. The parent of `first` is read in the same script call as the reset, before another
  // frame can finish destroying the item. ClearCells also sets the count to 0, so SetTotalCount
  // has to follow it. The template outlives the reset: the last fill makes five new items without
  // setting it again.
  EXPECT_EQ(Lua(R"(
    -- A larger count on the live cache: it grows and keeps what it made.
    local first = placed(vlist, "v0").sceneObject
    vlist:SetTotalCount(400)
    vlist:RefillCells(390)
    assert(placed(vlist, "v390") and vlist.ItemTypeEnd == 399, vlist.ItemTypeEnd)
    vlist:RefillCells(0)
    assert(placed(vlist, "v0").sceneObject == first)
    -- Offsets past either end are held to the data.
    vlist:RefillCells(1000)
    assert(vlist.ItemTypeStart == 400 and vlist.content.childCount == 0)
    vlist:RefillCells(-5)
    assert(vlist.ItemTypeStart == 0)
    -- A reset without clearing first: the refresh still ends, and the placed items are gone.
    vlist:ResetItemSource()
    vlist:RefreshCells()
    assert(vlist.content.childCount == 0)
    assert(first.transform.parent == nil)
    made.v = {}
    vlist:ClearCells()
    vlist:SetTotalCount(5)
    vlist:RefillCells(0)
    assert(#made.v == 5 and vlist.ItemTypeEnd == 5, #made.v)
  )"),
            "");
  client.Step(2);
  // Destroyed objects go at the end of a frame, so this is read two frames later, to show that the
  // source holds the new cache's pool and not the one the reset took away.
  EXPECT_EQ(Lua("assert(vlist.itemSource.pool.name == 'bagPool')"), "");
}

TEST_F(LongListProgramTest, PositionsCountItemsAndScriptsMayReplaceTheEvent) {
  EXPECT_EQ(Lua(R"(
    assert(vlist.verticalNormalizedPosition == 0)
    local event = LongScrollRect.ScrollRectEvent()
    heard = {}
    event:AddListener(function(position) table.insert(heard, position.y) end)
    vlist.onValueChanged = event
    vlist.verticalNormalizedPosition = 0.5
  )"),
            "");
  client.Step(3);
  EXPECT_EQ(Lua(R"(
    -- Halfway through 34 lines of 100 in a view of 250.
    local shown = vlist.verticalNormalizedPosition
    assert(math.abs(shown - 0.5) < 0.02, shown)
    assert(#heard > 0 and math.abs(heard[#heard] - shown) < 0.02)
    assert(vlist.ItemTypeStart > 30, vlist.ItemTypeStart)
  )"),
            "");
}

// A jump far into a long list makes only what it shows: across 100,000 items the vertical list lands on the
// lines at the position asked for, the creation callback runs for those items alone, and a jump back to
// the start shows the first lines again.
TEST_F(LongListProgramTest, AJumpFarIntoALongListMakesOnlyTheLinesItShows) {
  // `made.v` is emptied after the refill, so that it records just what the jump creates.
  ASSERT_EQ(Lua(R"(
    vlist:SetTotalCount(100000)
    vlist:RefillCells(0)
    made.v = {}
    vlist.verticalNormalizedPosition = 0.75
  )"),
            "");
  client.Step(2);
  EXPECT_EQ(Lua(R"(
    local shown = vlist.verticalNormalizedPosition
    assert(math.abs(shown - 0.75) < 0.001, shown)
    local first, last = vlist.ItemTypeStart, vlist.ItemTypeEnd
    assert(first % 3 == 0 and first > 74000 and first < 76000, first)
    assert(#made.v == last - first and #made.v <= 15, "made " .. #made.v .. " for " .. first .. ".." .. last)
    for _, index in ipairs(made.v) do assert(index >= first and index < last, index) end
    assert(placed(vlist, "v" .. first), "the first shown line is in the content")
    made.v = {}
    vlist.verticalNormalizedPosition = 0
  )"),
            "");
  client.Step(2);
  EXPECT_EQ(Lua(R"(
    assert(vlist.ItemTypeStart == 0 and vlist.verticalNormalizedPosition == 0, vlist.ItemTypeStart)
    assert(#made.v <= 15 and placed(vlist, "v0"), #made.v)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::ui::test
