// The recycling list as a game's screen uses it: the real packer packs a screen with a vertical list and a
// row template, the client runs headless, the scripts hand the list the object pools' operations and a
// batch listener, and touches are injected between frames.
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::ui::test {
namespace {

// A 300 x 250 list of three columns of 100 x 100 cells, in the middle of the screen.
constexpr const char* kScreen = R"({
  "name": "Shop",
  "layer": 5,
  "components": [{"type": "Canvas", "renderMode": 0}, {"type": "UIRaycaster"}],
  "children": [
    {"name": "List", "layer": 5,
     "components": [
       {"type": "RectTransform", "sizeDelta": [300, 250]},
       {"type": "Image", "color": [0.1, 0.1, 0.1, 1]},
       {"type": "LoopVerticalScrollRect", "content": "List/Content", "horizontal": false,
        "templateSource": {"templateName": "UI/Shop/Cell.template", "poolSize": 8, "canDestory": false},
        "lineFreeCount": 1, "rubberScale": 0.5, "threshold": 3, "m_UseActiveFirst": false}],
     "children": [
       {"name": "Content", "layer": 5,
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 0]},
          {"type": "GridLayout", "cellSize": [100, 100], "constraint": 1, "constraintCount": 3},
          {"type": "FitToContent", "verticalFit": 2}]}]}
  ]
})";

constexpr const char* kCell = R"({
  "name": "Cell", "layer": 5,
  "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]
})";

// Opens the screen and fills the list from offset 10 (the template path comes with the screen); every batch
// is kept as pairs of index and item name
// ("-" for an index that has just left the view).
constexpr const char* kOpen = R"(
  if not Engine.SceneObject.Find("EventSystem") then
    Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)
  end
  screen = ResourceManager.Instance:LoadTemplate("UI/Shop/List.template")
  list = screen.transform:Find("List").sceneObject:GetComponent(LoopVerticalScrollRect)
  list:ReflectInit()
  list:SetObjectSource(ObjectManager.InitSceneObjectPoolAction, ObjectManager.GetSceneObjectAction,
                       ObjectManager.ReturnSceneObjectAction)
  list:SetTotalCount(100)
  batches = {}
  list:AddListener2(function(indices, items)
    assert(#indices > 0)
    local batch = {}
    for k = 1, #indices do
      local item = items[k]
      if item then item.name = "cell" .. indices[k] end
      batch[k] = indices[k] .. ":" .. (item and item.name or "-")
    end
    batches[#batches + 1] = table.concat(batch, " ")
  end)
  list:RefillCells(10)
)";

class LoopListProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.StepUntil([&] { return client.Lua("assert(ready)").empty(); }, 300));
    ASSERT_EQ(client.Lua(kOpen), "");
    client.Step(2);
  }
  std::string Lua(const std::string& text) { return client.Lua(text); }

  ormo::test::TestClient client{ormo::test::FileTree{{"lua/Main.lua", "ready = true"},
                                                     {"assets/UI/Shop/List.template", kScreen},
                                                     {"assets/UI/Shop/Cell.template", kCell}}};
};

TEST_F(LoopListProgramTest, TheScriptsFillThroughThePoolsAndHearOneBatchPerChange) {
  EXPECT_EQ(Lua(R"(
    assert(list.lineFreeCount == 1 and list.lineMaxCount == true and list.ReturnPool == true)
    assert(list.rubberScale == 0.5 and list.threshold == 3 and list.m_UseActiveFirst == false)
    local source = list.templateSource
    assert(source.templateName == "UI/Shop/Cell.template" and source.poolSize == 8 and not source.canDestory)
    assert(source.inited and LoopScrollRect.Version == 2)
    -- The offset's line starts at 9: four lines of three (the view and one spare) in one batch.
    assert(list:GetItemTypeStart() == 9 and list:GetItemTypeEnd() == 21, list:GetItemTypeEnd())
    assert(#batches == 1, #batches)
    assert(batches[1] == "10:cell10 11:cell11 12:cell12 13:cell13 14:cell14 15:cell15 16:cell16 " ..
                         "17:cell17 18:cell18 19:cell19 20:cell20 21:cell21", batches[1])
    assert(list.content.childCount == 12 and list.content:GetChild(0).sceneObject.name == "cell10")
  )"),
            "");
}

TEST_F(LoopListProgramTest, AScrolledRowCarriesItsItemsToTheEndAndReportsTheIndicesLeaving) {
  // The content's bottom 10 past the view's (400 high in a view of 250): the first row goes to the end.
  ASSERT_EQ(Lua("batches = {}; made = list.content.childCount; list.content.anchoredPosition = "
                "Engine.Vector2(0, 160)"),
            "");
  client.Step(2);
  EXPECT_EQ(Lua(R"(
    assert(#batches == 1, #batches)
    assert(batches[1] == "22:cell22 10:- 23:cell23 11:- 24:cell24 12:-", batches[1])
    assert(list:GetItemTypeStart() == 12 and list:GetItemTypeEnd() == 24)
    assert(math.abs(list.content.anchoredPosition.y - 60) < 0.01, list.content.anchoredPosition.y)
    assert(list.content.childCount == made, "no item is taken from the pool for a move")
    assert(list.content:GetChild(made - 1).sceneObject.name == "cell24")
  )"),
            "");
  // A drag back down past the first item: the items come back to the start and, released, the list
  // springs back to the top.
  ASSERT_EQ(Lua("list:RefillCells(0)"), "");
  client.Step(2);
  engine::Input::InjectTouch(0, engine::TouchPhase::Began, {667, 375});
  client.Step();
  for (int step = 1; step <= 5; ++step) {
    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, {667, 375 - 20.f * float(step)});
    client.Step();
  }
  // The drag starts 20 past the press, so the finger pulls 80 past the edge: the rubber band at half scale
  // gives back 18.7 of it (37.4 at full scale).
  ASSERT_EQ(Lua("pulled = list.content.anchoredPosition.y; assert(pulled < -58 and pulled > -65, pulled)"),
            "");
  engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {667, 275});
  client.Step(60);
  EXPECT_EQ(Lua(R"(
    assert(math.abs(list.content.anchoredPosition.y) < 0.5, list.content.anchoredPosition.y)
    assert(list:GetItemTypeStart() == 0)
  )"),
            "");
}

// A jump far into a long recycling list costs what a refill costs: each held item is handed its new index
// once, in one batch, and the list ends on the lines at the position asked for; back at the start the
// first lines show again.
TEST_F(LoopListProgramTest, AJumpFarIntoALongListRecyclesEachItemOnce) {
  ASSERT_EQ(Lua(R"(
    list:SetTotalCount(100000)
    list:RefillCells(0)
    made = list.content.childCount
    batches = {}
    list.verticalNormalizedPosition = 0.75
  )"),
            "");
  client.Step(3);
  EXPECT_EQ(Lua(R"(
    local shown = list.verticalNormalizedPosition
    assert(math.abs(shown - 0.75) < 0.001, shown)
    local first = list:GetItemTypeStart()
    assert(first > 74000 and first < 76000 and first % 3 == 0, first)
    local entries = 0
    for _, batch in ipairs(batches) do entries = entries + select(2, batch:gsub(":", "")) end
    assert(#batches == 1 and entries <= 2 * made, #batches .. " batches, " .. entries .. " entries")
    local top = list.content:GetChild(0).sceneObject.name
    assert(top == "cell" .. (first + 1), top .. " at " .. first)
    assert(list.content.childCount == made, "no item is taken from the pool for a jump")
    batches = {}
    list.verticalNormalizedPosition = 0
  )"),
            "");
  client.Step(3);
  EXPECT_EQ(Lua(R"(
    assert(list:GetItemTypeStart() == 0, list:GetItemTypeStart())
    assert(list.content:GetChild(0).sceneObject.name == "cell1", list.content:GetChild(0).sceneObject.name)
    assert(#batches == 1, #batches)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::ui::test
