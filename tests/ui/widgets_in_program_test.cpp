// The tab bar, inline-picture text and floating text as the game's scripts use them in the running client:
// templates packed by ormo-pack with their saved fields, copied and driven from Lua, pressed by injected
// touches.
#include <gmock/gmock.h>

#include "engine/device/application.h"
#include "engine/device/input.h"
#include "resources/cache/asset_manager.h"
#include "tests/support/packed_game.h"
#include "tests/support/test_client.h"
#include "ui/text/art_text.h"
#include "ui/text/effects/modified_shadow.h"

namespace ormo::ui {
namespace {

// The test's numbers hang on these fields. The tabs sit 100 left and right of the centre, so a
// touch at centre + 100 hits Gear. The second text colour has no blue and the second offset is 3
// up, which is how the selected label is recognised later. Both Mark children start inactive, so
// an active one proves that the bar switched it on. The names in selectImgs, icons and content
// must match the children below.
constexpr const char* kTabs = R"({
  "name": "Tabs",
  "components": [{"type": "UITabbar", "tabs": ["Bag", "Gear"], "selectImgs": ["Bag/Mark", "Gear/Mark"],
                  "textColors": ["#ffffff", "#ffcc00"], "icons": ["Off", "On"], "vecTextSelectOffset": [0, 3],
                  "content": "Pages"}],
  "children": [
    {"name": "Bag",
     "components": [{"type": "RectTransform", "anchoredPosition": [-100, 0]}, {"type": "Image"}, {"type": "Button"}, {"type": "ButtonClickEffect", "isToTween": false}],
     "children": [{"name": "Text", "components": [{"type": "Text", "text": "Bag"}]},
                  {"name": "Off", "components": [{"type": "Image"}]},
                  {"name": "On", "components": [{"type": "Image"}]},
                  {"name": "Mark", "active": false}]},
    {"name": "Gear",
     "components": [{"type": "RectTransform", "anchoredPosition": [100, 0]}, {"type": "Image"}, {"type": "Button"}, {"type": "ButtonClickEffect", "isToTween": false}],
     "children": [{"name": "Text", "components": [{"type": "Text", "text": "Gear"}]},
                  {"name": "Off", "components": [{"type": "Image"}]},
                  {"name": "On", "components": [{"type": "Image"}]},
                  {"name": "Mark", "active": false}]},
    {"name": "Pages"}
  ]
})";

// Saved inactive so that nothing plays on loading; the script picks the moment with SetActive. The
// curve record lasts 0.5 seconds and lifts the number by 80 while alpha falls from 1 to 0. The
// scale curve has a single key, so the size stays at 1.
constexpr const char* kDamage = R"({
  "name": "Damage",
  "active": false,
  "components": [
    {"type": "Text", "text": "-120"},
    {"type": "AnimationText", "m_KeepBornPosition": false, "m_effectType": 4, "m_CurveList": "."},
    {"type": "AnimationTextCurveList", "curves": [
      {"time": 0.5, "posY": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 80}]},
       "alpha": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
       "scale": {"keys": [{"time": 0, "value": 1}]}}]}
  ]
})";

// Four components work on one text. The five letters, the spacing of 4, the circle count of 2 and
// the blue end colour are each checked in the test, so change them together.
constexpr const char* kTitle = R"({
  "name": "Title",
  "components": [{"type": "ArtText", "text": "LEVEL", "spacing": 4},
                 {"type": "TextColors", "colors": ["#ff0000", "#0000ff"]},
                 {"type": "CircleOutline", "m_circleCount": 2},
                 {"type": "UIVertexOptimize"}]
})";

// Builds the scene once for all later Lua chunks. The names tabs, heard, chat, title, uiCamera and
// canvas are left global on purpose: a local would be gone when the next chunk runs. The listener
// is added before ShowTab(1), so the first switch is already recorded in heard. The check listener
// refuses tab 3, which lets the test ask for a tab that must not be reported.
constexpr const char* kScreen = R"(
  local root = Engine.SceneObject("Canvas")
  root:AddComponent(Engine.Canvas)
  root:AddComponent(Engine.UIRaycaster)
  if not Engine.EventSystem.current then Engine.SceneObject("EventSystem"):AddComponent(Engine.EventSystem) end
  local main = Engine.SceneObject("MainCamera")
  main.tag = "MainCamera"
  main:AddComponent(Engine.Camera)
  main.transform.position = Engine.Vector3(0, 0, -10)
  uiCamera = Engine.SceneObject("UICamera"):AddComponent(Engine.Camera)
  uiCamera.orthographic = true
  canvas = root

  local resources = ResourceManager.Instance
  tabs = resources:LoadTemplate("UI/Tabs.template"):GetComponent(UITabbar)
  tabs.transform:SetParent(root.transform, false)
  heard = {}
  tabs:AddListener(function(tab) heard[#heard + 1] = tab end)
  tabs:AddCheckListener(function(tab) return tab ~= 3 end)
  tabs:ShowTab(1, false)

  chat = Engine.SceneObject("Chat"):AddComponent(TextExtend)
  chat.transform:SetParent(root.transform, false)
  chat.fontSize = 20
  chat.text = "gold <quad name=Icon/gold.png size=24/> and <quad name=Icon/silver.png size=24/>"

  title = resources:LoadTemplate("UI/Title.template")
  title.transform:SetParent(root.transform, false)
)";

// One client runs through the whole test, and each part builds on the one before: heard grows from
// one entry to two, and the picture counts depend on the texts set so far. Moving or dropping a
// step changes the numbers expected after it.
TEST(WidgetsInProgram, ScriptsDriveTabsPicturesInTextAndFloatingNumbers) {
  // The two pictures differ in width, 24 against 32, so the width of a shown sprite tells which
  // one it is.
  test::TestClient client({{"lua/Main.lua", "print('main')"},
                           {"assets/UI/Tabs.template", kTabs},
                           {"assets/UI/Damage.template", kDamage},
                           {"assets/UI/Title.template", kTitle},
                           {"assets/Icon/gold.png", test::Picture(24, 24)},
                           {"assets/Icon/silver.png", test::Picture(32, 16)}});
  ASSERT_TRUE(client.Start());
  // The screen script needs ResourceManager and the widget types, so it waits until the game's
  // scripts have started, for 200 steps at most.
  ASSERT_TRUE(client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200));
  // Each chunk is expected to return an empty string; a failed Lua assert makes the result differ,
  // and its message then appears in the test output.
  ASSERT_EQ(client.Lua(kScreen), "");
  client.Step(2);

  // The tab bar's saved fields came from the template: the first tab is current and selected.
  EXPECT_EQ(client.Lua(R"(
    assert(tabs:GetButtonCount() == 2 and tabs:GetCurIndex() == 1 and heard[1] == 1)
    assert(tabs:GetContent().name == "Pages")
    local bag = tabs:GetButton(1)
    assert(not bag.interactable and tabs:GetButton(2).interactable)
    assert(bag.transform:Find("On").sceneObject.activeFlag and not bag.transform:Find("Off").sceneObject.activeFlag)
    assert(tabs.selectImgs[1].activeFlag and not tabs.selectImgs[2].activeFlag)
    local label = bag.transform:Find("Text").sceneObject:GetComponent(Engine.Text)
    assert(math.abs(label.color.b) < 1e-3 and label.transform.localPosition.y == 3, tostring(label.color))
    tabs:ShowTab(3, false)
    assert(#heard == 1)
  )"),
            "");
  // A touch on the second tab (100 right of the screen's centre) switches to it.
  for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
    // The press and the release get a step each, so the event system sees them in separate frames.
    // 667, 375 is the middle of a 1334 x 750 screen, and x = 767 is the centre of the Gear tab.
    engine::Input::InjectTouch(0, phase, {667 + 100, 375});
    client.Step();
  }
  client.Step();
  EXPECT_EQ(client.Lua("assert(tabs:GetCurIndex() == 2 and heard[2] == 2, #heard)"), "");

  // Each picture of the chat line holds one count of its sprite while it shows it. Pictures are counted
  // under their bundle's name.
  const auto count = [](const std::string& path) {  // a lower-case path
    // The cache is keyed by bundle name: icon/gold.png is found under icon/gold.png.ab. A missing
    // entry counts as 0, so the caller need not tell a released picture from one with no holders.
    const auto& cache = resources::AssetManager::Instance().AssetInfoCache();
    const auto found = cache.find(path + ".ab");
    return found == cache.end() ? 0 : found->second->m_RefCount;  // a released picture is unloaded
  };
  EXPECT_EQ(client.Lua(R"(
    local gold = chat.transform:GetChild(0).sceneObject:GetComponent(Engine.Image)
    local silver = chat.transform:GetChild(1).sceneObject:GetComponent(Engine.Image)
    assert(gold.sprite and gold.sprite.rect.width == 24, "gold shown")
    assert(silver.sprite and silver.sprite.rect.width == 32, "silver shown")
    assert(gold.transform.sizeDelta.x == 24)
  )"),
            "");
  EXPECT_EQ(count("icon/gold.png"), 1);
  EXPECT_EQ(count("icon/silver.png"), 1);
  // The line shrinks from two pictures to one. The first image swaps gold for silver, while the
  // second is left without a picture to show.
  EXPECT_EQ(client.Lua(R"(chat.text = "only <quad name=Icon/silver.png size=24/>"; chat:SetVerticesDirty())"),
            "");
  EXPECT_EQ(count("icon/gold.png"), 0) << "the first image now shows silver";
  // One count belongs to the first image, now silver, and one to the second, which is disabled but
  // keeps its sprite.
  EXPECT_EQ(count("icon/silver.png"), 2);
  EXPECT_EQ(
      client.Lua("assert(not chat.transform:GetChild(1).sceneObject:GetComponent(Engine.Image).enabled)"),
      "");
  // The disabled second image still holds silver; once it is destroyed, the next text gives its count back.
  EXPECT_EQ(client.Lua(R"(
    Engine.Object.DestroyImmediate(chat.transform:GetChild(1).sceneObject)
    chat.text = "<quad name=Icon/gold.png size=24/>"
  )"),
            "");
  // Both counts are gone: the first image moved on to gold, and the destroyed second image's count
  // was returned when the text changed.
  EXPECT_EQ(count("icon/silver.png"), 0);
  EXPECT_EQ(count("icon/gold.png"), 1);
  EXPECT_EQ(client.Lua("Engine.Object.DestroyImmediate(chat.sceneObject)"), "");
  EXPECT_EQ(count("icon/gold.png"), 0) << "destroying the text gives every count back";

  // The title's effects were loaded from content and act on its mesh: spaced, outlined, coloured.
  engine::SceneObject* title = engine::SceneObject::Find("Title");
  // The pointers are asserted, not just expected, because the lines below dereference them.
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->GetComponent<ArtText>(), nullptr);
  EXPECT_EQ(title->GetComponent<ArtText>()->Spacing(), 4);
  EXPECT_EQ(title->GetComponent<CircleOutline>()->circleCount(), 2);
  std::vector<engine::UIVertex> stream;
  title->GetComponent<ArtText>()->mesh().GetTriangleList(stream);
  // Each of the five letters takes two triangles, six vertices, so 30 is the least; the outline's
  // copies come on top, hence no exact size.
  ASSERT_GE(stream.size(), 6u * 5);
  // The last six vertices form the final quad, and size - 5 is the second of them, a right-hand
  // corner. The colours run from red to blue across the text, so this corner must be pure blue.
  EXPECT_EQ(stream[stream.size() - 5].color, ByteColor::From({0, 0, 1, 1}))
      << "the last character's right edge";

  // A damage number floats for half a second of game time and hands its id back.
  EXPECT_EQ(client.Lua(R"(
    local damage = ResourceManager.Instance:LoadTemplate("UI/Damage.template")
    damage.transform:SetParent(canvas.transform, false)
    floating = damage:GetComponent(AnimationText)
    assert(floating.m_KeepBornPosition == false and floating.m_effectType == 4)
    damage:SetActive(true)
    assert(not floating.enabled, "without its UI camera it stops at once")
    floating.m_UICamera = uiCamera
    finished = {}
    floating:Play(Engine.Vector3(0, 0, 0), 42, 4, function(id) finished[#finished + 1] = id end)
    assert(floating.enabled)
    born = floating.transform.localPosition.y
  )"),
            "");
  // Part of the way up: the rise must lie between 30 and 60 of the full 80, and the callback must
  // not have run yet.
  client.Step(12);
  EXPECT_EQ(client.Lua(R"(
    local risen = floating.transform.localPosition.y - born
    assert(risen > 30 and risen < 60, risen)
    assert(#finished == 0)
  )"),
            "");
  // Makes 26 steps in all. With equal steps, the half second has to fall after step 12 and by step
  // 26, so a step must last roughly between 0.02 and 0.04 seconds for both checks to hold.
  client.Step(14);
  EXPECT_EQ(client.Lua("assert(#finished == 1 and finished[1] == 42 and not floating.enabled, #finished)"),
            "");
  EXPECT_EQ(client.Finish(), 0);
}

}  // namespace
}  // namespace ormo::ui
