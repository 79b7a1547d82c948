/*
 * Builds a screen in Lua, injects touches through the engine's input and checks what the Lua
 * listeners saw. Each test first runs kScreen, whose globals (clicks, scroll, moves, last) stay in
 * the Lua state for the later chunks to read. One Frame then runs before the first touch or check,
 * and every Touch runs a frame of its own. Fails gives back an empty string when a chunk succeeds,
 * so a failed Lua assert shows up as the differing text.
 */
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "engine/scene/world.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

class UiKitScriptTest : public test::LuaTest {
 protected:
  // A fixed step of 0.02 seconds keeps coasting and layout independent of the speed of the
  // machine.
  static void Frame() { engine::World::RunFrame(0.02); }
  // A frame follows each injected phase, so a press and its release are never handled in the same
  // frame. All touches use finger 0.
  static void Touch(engine::TouchPhase phase, Vector2 at) {
    engine::Input::InjectTouch(0, phase, at);
    Frame();
  }
};

// A screen built from Lua: a canvas over the 1334 x 750 screen, a button at its centre and a scroll view
// whose content is a column of rows.
constexpr const char* kScreen = R"(
  local function child(name, parent, kind)
    local object = Engine.SceneObject(name)
    local component = object:AddComponent(kind)
    object.transform:SetParent(parent.transform, false)
    return component
  end
  local root = Engine.SceneObject("Canvas")
  root:AddComponent(Engine.Canvas)
  root:AddComponent(Engine.UIRaycaster)
  Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem)

  local image = child("Button", root, Engine.Image)
  image.color = Engine.Color(0.2, 0.6, 1, 1)
  image.transform.sizeDelta = Engine.Vector2(200, 60)
  local button = image.sceneObject:AddComponent(Engine.Button)
  clicks = 0
  button.onClick:AddListener(function() clicks = clicks + 1 end)
  local label = child("Label", image.sceneObject, Engine.Text)
  label.text = "OK"
  label.alignment = Engine.Text.TextAnchor.MiddleCenter

  local view = child("View", root, Engine.Image)
  view.transform.anchoredPosition = Engine.Vector2(-400, 0)
  view.transform.sizeDelta = Engine.Vector2(200, 300)
  view.sceneObject:AddComponent(Engine.RectClip)
  scroll = view.sceneObject:AddComponent(Engine.ScrollRect)
  scroll.horizontal = false
  local content = Engine.SceneObject("Content")
  local rect = content:AddComponent(Engine.RectTransform)
  content.transform:SetParent(view.transform, false)
  rect.anchorMin = Engine.Vector2(0, 1)
  rect.anchorMax = Engine.Vector2(1, 1)
  rect.pivot = Engine.Vector2(0.5, 1)
  rect.sizeDelta = Engine.Vector2(0, 0)
  local column = content:AddComponent(Engine.VerticalLayoutGroup)
  column.spacing = 10
  column.setChildHeights = false
  content:AddComponent(Engine.FitToContent).verticalFit = Engine.FitToContent.FitMode.PreferredSize
  for i = 1, 20 do
    child("Row" .. i, content, Engine.Image).transform.sizeDelta = Engine.Vector2(0, 40)
  end
  scroll.content = rect
  moves = 0
  scroll.onValueChanged:AddListener(function(position) moves = moves + 1; last = position.y end)
)";

TEST_F(UiKitScriptTest, ATouchOnTheButtonReachesItsListenerInLua) {
  ASSERT_EQ(Fails(kScreen), "");
  Frame();
  // (667, 375) is the middle of the 1334 x 750 screen, where the button lies. The release is 3
  // pixels off on both axes, which must still count as a click and not as a drag.
  Touch(engine::TouchPhase::Began, {667, 375});
  Touch(engine::TouchPhase::Ended, {670, 378});
  EXPECT_EQ(Fails("assert(clicks == 1, clicks)"), "");
  // Beside the button nothing is clicked.
  Touch(engine::TouchPhase::Began, {900, 375});
  Touch(engine::TouchPhase::Ended, {900, 375});
  EXPECT_EQ(Fails("assert(clicks == 1, clicks)"), "");
  // Calls the click handler directly with an event made in Lua, past the input system, which
  // brings the count to 2.
  EXPECT_EQ(Fails(R"(
    local data = Engine.PointerEventData()
    data.position = Engine.Vector2(667, 375)
    Engine.SceneObject.Find("Button"):GetComponent(Engine.Button):OnPointerClick(data)
    assert(clicks == 2, clicks)
  )"),
            "");
}

TEST_F(UiKitScriptTest, ADragScrollsTheScrollViewAndLuaHearsTheNewPosition) {
  ASSERT_EQ(Fails(kScreen), "");
  Frame();
  // Twenty rows of 40 and nineteen gaps of 10 make 990. A normalized position of 1 is the top of
  // the content.
  EXPECT_EQ(Fails(R"(
    assert(scroll.content.rect.height == 20 * 40 + 19 * 10, scroll.content.rect.height)
    assert(scroll.verticalNormalizedPosition == 1)
  )"),
            "");
  // The view's centre is at (267, 375); drag up by 200 pixels. The content follows the finger from where
  // the drag began (20 pixels up, past the threshold), and coasts on once it is let go.
  Touch(engine::TouchPhase::Began, {267, 300});
  for (float y : {320.f, 380.f, 440.f, 500.f}) Touch(engine::TouchPhase::Moved, {267, y});
  Touch(engine::TouchPhase::Ended, {267, 500});
  // The drag takes hold at 320 and ends at 500, so the content moves at least 180; the room up to
  // 300 is for coasting. The view is 300 high, which leaves 990 - 300 = 690 to scroll, so the end
  // is not reached.
  EXPECT_EQ(Fails(R"(
    local y = scroll.content.anchoredPosition.y
    assert(y >= 180 and y < 300, y)
    assert(moves > 0 and last < 1, last)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::script
