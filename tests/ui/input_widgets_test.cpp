/*
 * Feeds touches, mouse positions and short real waits to UI widgets and checks the outcome from
 * Lua. It covers nested scroll lists, a pinch recognizer, a dropdown, a cool-down mask, a pointer
 * test and the directions of sliders and scrollbars. A test builds its nodes with a chunk, lets
 * frames run, injects input in screen points and reads the state back with another chunk, where an
 * empty string from Fails means success. Nodes that later chunks need are kept in Lua globals, and
 * (667, 375) is the middle of the screen.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "core/logger.h"
#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/scene/template.h"
#include "engine/ui/controls/slider.h"
#include "lua_fixture.h"

namespace ormo::ui::test {
namespace {

using engine::TouchPhase;

// Makes UI nodes from Lua: node(name, parent, kind, width, height) answers the component, or the plain
// object when no kind is given.
constexpr const char* kNodes = R"(
  canvas = Engine.SceneObject.Find("Canvas")
  function node(name, parent, kind, w, h)
    local object = Engine.SceneObject(name)
    local made = object:AddComponent(kind or Engine.RectTransform)
    object.transform:SetParent(parent.transform, false)
    object.transform.sizeDelta = Engine.Vector2(w or 100, h or 100)
    return kind and made or object
  end
)";

class InputWidgetsTest : public UiLuaTest {
 protected:
  // The base fixture has to be set up first, because kNodes starts by looking up the Canvas.
  void SetUp() override {
    UiLuaTest::SetUp();
    ASSERT_EQ(Fails(kNodes), "");
  }
  // Spreads the movement over equal steps, so a drag by (0, 80) in four steps passes 20, 40, 60
  // and 80. Fewer steps cover the same distance in longer moves, which makes a faster fling. The
  // finger lifts where the last step left it.
  static void Drag(Vector2 from, Vector2 by, int steps = 4) {
    Touch(TouchPhase::Began, from);
    for (int step = 1; step <= steps; ++step)
      Touch(TouchPhase::Moved, from + by * (float(step) / float(steps)));
    Touch(TouchPhase::Ended, from + by);
  }
};

// A vertical list 400 x 400 in the middle of the screen; 200 below its content's top edge, across the
// middle of the view, a horizontal strip whose content is 1200 wide.
constexpr const char* kNested = R"(
  local view = node("Outer", canvas, Engine.Image, 400, 400)
  outer = view.sceneObject:AddComponent(Engine.ScrollRect)
  outer.horizontal = false
  local content = node("OuterContent", view.sceneObject, nil, 0, 1200)
  content.transform.anchorMin = Engine.Vector2(0, 1)
  content.transform.anchorMax = Engine.Vector2(1, 1)
  content.transform.pivot = Engine.Vector2(0.5, 1)
  outer.content = content.transform
  local strip = node("Strip", content, Engine.Image, 400, 200)
  strip.transform.anchorMin = Engine.Vector2(0.5, 1)
  strip.transform.anchorMax = Engine.Vector2(0.5, 1)
  strip.transform.anchoredPosition = Engine.Vector2(0, -200)
  inner = strip.sceneObject:AddComponent(ScrollRectExtend)
  inner.vertical = false
  local row = node("InnerContent", strip.sceneObject, nil, 1200, 200)
  row.transform.anchorMin = Engine.Vector2(0, 0.5)
  row.transform.anchorMax = Engine.Vector2(0, 0.5)
  row.transform.pivot = Engine.Vector2(0, 0.5)
  inner.content = row.transform
  inner:SetParentScrollRect(outer)
  stops = {}
  inner.stopSlideCallback = function(object) stops[#stops + 1] = object end
  function positions() return outer.content.anchoredPosition.y, inner.content.anchoredPosition.x end
)";

// The press lands on the strip: its middle is 200 below the content's top, which is also the
// middle of the 400 high view. Both lists lie under the finger, and the direction of the first
// movement decides which one scrolls.
TEST_F(InputWidgetsTest, ANestedListHandsDragsAcrossItsAxisToItsParent) {
  ASSERT_EQ(Fails(kNested), "");
  Frame();
  Drag({667, 375}, {0, 80});
  // The outer list is stopped before it is put back to 0. Speed left over from the release could
  // otherwise carry it on and spoil the y == 0 check after the sideways drag.
  EXPECT_EQ(Fails(R"(
    local y, x = positions()
    assert(y > 60, "the outer list moved: " .. y)
    assert(x == 0, "the strip did not: " .. x)
    outer:StopMovement()
    outer.content.anchoredPosition = Engine.Vector2(0, 0)
  )"),
            "");
  Frames(2);
  Drag({667, 375}, {-100, 0});
  EXPECT_EQ(Fails(R"(
    local y, x = positions()
    assert(x < -80 and y == 0, x .. " " .. y)
    inner:StopMovement()
  )"),
            "");
  // A first movement of (3, 3) is a tie, which the parent takes.
  ASSERT_EQ(Fails("Engine.EventSystem.current.dragThreshold = 2; before = inner.content.anchoredPosition.x"),
            "");
  // Written out instead of using Drag, because the first step has to be exactly (3, 3). That is
  // about 4.2 long, above the threshold of 2 set just before, so it starts the drag. The second
  // step adds 20 on both axes: the parent's y must pass 15 while the strip's x stays put.
  Touch(TouchPhase::Began, {667, 375});
  Touch(TouchPhase::Moved, {670, 378});
  Touch(TouchPhase::Moved, {690, 398});
  Touch(TouchPhase::Ended, {690, 398});
  EXPECT_EQ(Fails(R"(
    local y, x = positions()
    assert(x == before and y > 15, x .. " " .. y)
  )"),
            "");
}

TEST_F(InputWidgetsTest, ANestedListCoastsForItsTimeThenStopsAndSaysSoOnce) {
  ASSERT_EQ(Fails(kNested), "");
  Frame();
  // A quick fling to the left, then 0.5 s of coasting at 0.02 s a frame, the frame of the release included.
  Drag({667, 375}, {-200, 0}, 2);
  // With the release frame these make 24 frames, or 0.48 s, just short of the 0.5 s limit. The
  // three frames after the check bring it to 0.54 s, past the limit.
  Frames(23);
  EXPECT_EQ(Fails("assert(#stops == 0); coasting = inner.content.anchoredPosition.x"), "");
  Frames(3);
  EXPECT_EQ(Fails(R"(
    assert(#stops == 1 and stops[1] == inner.sceneObject, #stops)
    assert(inner.content.anchoredPosition.x < coasting, "it moved until the cut-off")
    stopped = inner.content.anchoredPosition.x
    assert(inner.velocity.x == 0)
  )"),
            "");
  // Another 0.4 s must bring neither a second callback nor further movement.
  Frames(20);
  EXPECT_EQ(Fails("assert(#stops == 1 and inner.content.anchoredPosition.x == stopped)"), "");
  // The cut-off also stops the spring back: pulled past its edge and let go, it stays out.
  ASSERT_EQ(Fails("inner.inertiaMaxTime = 0.06; inner.content.anchoredPosition = Engine.Vector2(0, 0)"), "");
  Frame();
  // At x = 0 the content rests at its left edge, so a drag of 120 to the right pulls it out beyond
  // that edge. The limit of 0.06 s is three frames long, and after 30 frames the content must
  // still be more than 20 out.
  Drag({667, 375}, {120, 0});
  Frames(30);
  EXPECT_EQ(Fails(R"(
    assert(inner.content.anchoredPosition.x > 20, inner.content.anchoredPosition.x)
    assert(#stops == 2)
  )"),
            "");
  // The first drag event after a cut-off moves nothing; the next ones do.
  Touch(TouchPhase::Began, {667, 375});
  Touch(TouchPhase::Moved, {640, 375});
  // Read after the first move, so the final check rests on the step from 640 to 600 alone.
  EXPECT_EQ(Fails("pulled = inner.content.anchoredPosition.x"), "");
  Touch(TouchPhase::Moved, {600, 375});
  Touch(TouchPhase::Ended, {600, 375});
  EXPECT_EQ(Fails("assert(inner.content.anchoredPosition.x < pulled)"), "");
}

// A report holds the state, scale, centroid and rotation, with state 1 for begin, 2 for changed
// and 3 for end. The scale is the distance between the fingers divided by their distance when
// first measured: from 100 apart, 200 gives 2.00 and 150 gives 1.50.
TEST_F(InputWidgetsTest, APinchReportsBeginThenChangedAndEndsOnTheNextTouch) {
  ASSERT_EQ(Fails(R"(
    pinch = canvas:AddComponent(PinchGestureRecognizer)
    reports = {}
    pinch:SetHandler(function(scale, rot, centroid, state)
      reports[#reports + 1] = string.format("%d %.2f %g,%g %g", state, scale, centroid.x, centroid.y, rot)
    end)
  )"),
            "");
  // Both fingers are injected before the one frame, so the recognizer sees them move together. A
  // frame in between would show it a pair of which one finger had moved.
  const auto place = [](TouchPhase phase, Vector2 first, Vector2 second) {
    engine::Input::InjectTouch(0, phase, first);
    engine::Input::InjectTouch(1, phase, second);
    Frame();
  };
  place(TouchPhase::Began, {600, 375}, {700, 375});
  EXPECT_EQ(Fails("assert(#reports == 0, 'measured only')"), "");
  // The fingers rest during these two frames, yet each frame adds a report.
  Frame();
  Frame();
  // Still at scale exactly 1: Begin again; then twice as far apart, still Begin (the stored scale was 1).
  place(TouchPhase::Moved, {600, 375}, {800, 375});
  place(TouchPhase::Moved, {600, 375}, {750, 375});
  place(TouchPhase::Moved, {600, 375}, {750.05f, 375});
  // The last move widens the distance from 150 to 150.05, which changes the scale by 0.0005. That
  // adds no fifth report, but the stored scale still goes on to 1.5005.
  EXPECT_EQ(Fails(R"(
    local want = { "1 1.00 650,375 0", "1 1.00 650,375 0", "1 2.00 700,375 0", "2 1.50 675,375 0" }
    assert(table.concat(reports, "|") == table.concat(want, "|"), table.concat(reports, "|"))
    assert(math.abs(pinch.m_curGesture.m_scale - 1.5005) < 1e-4, "a tiny change is kept silently")
  )"),
            "");
  // Lifting the fingers says nothing; the next two fingers end it.
  place(TouchPhase::Ended, {600, 375}, {750, 375});
  Frames(3);
  EXPECT_EQ(Fails("assert(#reports == 4)"), "");
  place(TouchPhase::Began, {100, 100}, {300, 100});
  // The end report carries the old gesture's scale, 1.5005 printed as 1.50, although the new
  // fingers are 200 apart. Comparing six characters covers the state and the scale and leaves the
  // centroid and rotation open.
  EXPECT_EQ(Fails(R"(
    assert(#reports == 5 and reports[5]:sub(1, 6) == "3 1.50", reports[5])
  )"),
            "");
  place(TouchPhase::Ended, {100, 100}, {300, 100});
  Frame();
}

// Two fingers are down and their distance doubles from 100 to 200, but their ids are 1 and 2. The
// recognizer goes by the ids, not by the number of fingers.
TEST_F(InputWidgetsTest, APinchNeedsFingersZeroAndOne) {
  ASSERT_EQ(Fails(R"(
    pinch = canvas:AddComponent(PinchGestureRecognizer)
    reports = 0
    pinch:SetHandler(function() reports = reports + 1 end)
  )"),
            "");
  engine::Input::InjectTouch(1, TouchPhase::Began, {600, 375});
  engine::Input::InjectTouch(2, TouchPhase::Began, {700, 375});
  Frames(2);
  engine::Input::InjectTouch(2, TouchPhase::Moved, {800, 375});
  Frames(3);
  EXPECT_EQ(Fails("assert(reports == 0, reports)"), "");
}

// The box starts in its closed look, with Arrow shown and Arrow1 hidden. The template is switched
// off once its item, toggle and label are in place. The global keep holds on to it so that a
// second dropdown can use it after the first component is destroyed.
constexpr const char* kDropdown = R"(
  local box = node("dropKind", canvas, Engine.Image, 200, 40)
  drop = box.sceneObject:AddComponent(UIDropdown)
  arrow = node("Arrow", box.sceneObject, Engine.Image, 20, 20).sceneObject
  arrow1 = node("Arrow1", box.sceneObject, Engine.Image, 20, 20).sceneObject
  arrow1:SetActive(false)
  local template = node("Template", box.sceneObject, Engine.Image, 200, 120)
  local item = node("Item", template.sceneObject, Engine.Image, 200, 40)
  item.sceneObject:AddComponent(Engine.Toggle)
  node("Label", item.sceneObject, Engine.Text, 200, 40)
  template.sceneObject:SetActive(false)
  drop.template = template.transform
  keep = template.transform
  drop:AddOptions({ "sword", "bow" })
)";

TEST_F(InputWidgetsTest, ADropdownTurnsItsArrowWhileItsListIsOpen) {
  ASSERT_EQ(Fails(kDropdown), "");
  Frame();
  Tap({667, 375});
  // Hide and Show must swap the arrows within the call, as no frame runs between the steps. The
  // component is then destroyed while its list is open, which is the case that the next chunk
  // looks at.
  EXPECT_EQ(Fails(R"(
    assert(drop:IsExpanded())
    assert(not arrow.activeFlag and arrow1.activeFlag)
    drop:Hide()
    assert(arrow.activeFlag and not arrow1.activeFlag)
    drop:Show()
    assert(arrow1.activeFlag)
    Engine.Object.Destroy(drop)
  )"),
            "");
  Frame();
  Frame();
  // Destroying the component must close the list and turn the arrow back, although nobody called
  // Hide. The bare dropdown has no arrow nodes at all, and opening and closing it must raise no
  // error.
  EXPECT_EQ(Fails(R"(
    assert(Engine.SceneObject.Find("Dropdown List") == nil, "the list went with the component")
    assert(arrow.activeFlag and not arrow1.activeFlag)
    local bare = node("dropBare", canvas, Engine.Image, 100, 40).sceneObject:AddComponent(UIDropdown)
    bare.template = keep
    bare:Show()
    bare:Hide()
  )"),
            "");
}

// Play takes the time left and the full time in milliseconds, and the fill is their quotient: 5000
// of 10000 gives 0.5. The test really sleeps, because frames alone do not move the wall clock by a
// known amount.
TEST_F(InputWidgetsTest, ACoolDownFillsByTheWallClockAndTurnsOffWhenDone) {
  ASSERT_EQ(Fails(R"(
    mask = node("imgCd", canvas, Engine.Image, 80, 80)
    mask.type = Engine.Image.Type.Filled
    cd = mask.sceneObject:AddComponent(RefreshCD)
    cd:Play(5000, 10000)  -- before it started: the image is looked up now
  )"),
            "");
  Frames(2);
  // A tolerance of 0.01 on a 10 second cool-down leaves about 100 ms for the frames to run. The
  // clock check allows 2000 ms because os.time counts whole seconds.
  EXPECT_EQ(Fails(R"(
    assert(math.abs(mask.fillAmount - 0.5) < 0.01, mask.fillAmount)
    assert(math.abs(RefreshCD.GetTime() - os.time() * 1000) < 2000, "milliseconds since 1970")
    cd:Play(100, 1000)
  )"),
            "");
  Frames(2);
  EXPECT_EQ(Fails("cd:Stop(); frozen = mask.fillAmount; assert(frozen > 0.05 and frozen <= 0.1, frozen)"),
            "");
  // The stopped cool-down had at most 100 ms left, so 150 ms would have finished it had it still
  // been running. An unchanged fill and an enabled component show that Stop holds it.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Frames(2);
  EXPECT_EQ(Fails("assert(mask.fillAmount == frozen and cd.enabled)"), "");
  // A new Play has to clear the stop flag; otherwise this cool-down would stay frozen too. Its 30
  // ms are over after the 60 ms sleep, and the frames that follow let it notice and turn itself
  // and the image off.
  EXPECT_EQ(Fails("cd:Play(30, 1000); assert(cd.stop == false)"), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  Frames(2);
  EXPECT_EQ(Fails(R"(
    assert(not cd.enabled and not mask.enabled, "finished")
    cd:Play(1000, 1000)
    assert(cd.enabled and mask.enabled, "a new play turns both on")
  )"),
            "");
}

TEST_F(InputWidgetsTest, ACoolDownWithoutAnImageWarnsOnceAndRunsWithoutAMask) {
  core::Logger::SetShowLog(true, false);
  std::vector<std::string> warnings;
  // The listener writes to the local warnings by reference, so it has to be removed before the
  // test returns. The text is copied into a string of its own, which makes it independent of the
  // record.
  const int listening = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Warning) warnings.emplace_back(record.text);
  });
  ASSERT_EQ(Fails(R"(
    cd = node("Bare", canvas):AddComponent(RefreshCD)
    cd:Play(10, 1000)
  )"),
            "");
  Frames(2);
  // Longer than the 10 ms cool-down, so it also reaches its end without an image. The second Play
  // then shows that the warning is not repeated.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Frames(2);
  ASSERT_EQ(Fails("cd:Play(10, 1000)"), "");
  Frames(2);
  engine::Log::RemoveListener(listening);
  EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("No image component was found")));
}

// The flagged node is 100 wide and sits 200 to the right of the panel's middle, so it spans x from
// 817 to 917 on the screen. The point (667, 375) lies within the panel but outside that node and
// must answer false: the panel's own area does not count. A nil node and a disabled flag answer
// false as well.
TEST_F(InputWidgetsTest, ThePointerTestLooksAtActiveFlagsBelowANode) {
  ASSERT_EQ(Fails(R"(
    panel = node("Panel", canvas, Engine.Image, 600, 300)
    local hot = node("Hot", panel.sceneObject, Engine.Image, 100, 100)
    hot.transform.anchoredPosition = Engine.Vector2(200, 0)
    flag = hot.sceneObject:AddComponent(CheckPointerFlag)
  )"),
            "");
  engine::Input::InjectMousePosition({867, 375});
  Frame();
  EXPECT_EQ(Fails(R"(
    assert(PublicFunction.IsPointerInRectTransform(panel.transform, nil))
    assert(flag:CheckPointerInRectTransform(Engine.Vector2(867, 375), nil))
    assert(not flag:CheckPointerInRectTransform(Engine.Vector2(667, 375), nil))
    assert(not PublicFunction.IsPointerInRectTransform(nil, nil))
    flag.enabled = false
    assert(not PublicFunction.IsPointerInRectTransform(panel.transform, nil), "a disabled flag")
    flag.enabled = true
  )"),
            "");
  engine::Input::InjectMousePosition({667, 375});
  Frame();
  EXPECT_EQ(Fails("assert(not PublicFunction.IsPointerInRectTransform(panel.transform, nil))"), "");
}

// The direction picks the layout's axis: a number outside the four is refused where it is set, from scripts
// and from content, and the control keeps laying out along the direction it had.
TEST_F(InputWidgetsTest, ASliderOrScrollbarDirectionOutsideTheFourIsRefused) {
  ASSERT_EQ(Fails(R"(
    bar = node("Bar", canvas, Engine.Scrollbar, 200, 20)
    slider = node("Slider", canvas, Engine.Slider, 200, 20)
    handle = node("Handle", bar.sceneObject, nil, 20, 20).transform
    fill = node("Fill", slider.sceneObject, nil, 20, 20).transform
  )"),
            "");
  // 2^40 does not fit into 32 bits, and cut down to them it would be 0, a valid direction. The
  // range therefore has to be checked before the number is narrowed.
  const char* refused[] = {"bar.direction = 4", "bar.direction = -1", "slider.direction = 1e9",
                           "bar.direction = 2^40"};
  for (const char* set : refused)
    EXPECT_THAT(Fails(set), ::testing::HasSubstr("0 (LeftToRight) to 3")) << set;
  // After the refusals the scrollbar still has its first direction, 0, and the slider accepts a
  // valid one. The rects are set so that the frame below has something to lay out.
  EXPECT_EQ(Fails(R"(
    bar.handleRect = handle
    slider.fillRect = fill
    slider.direction = Engine.Slider.Direction.TopToBottom
    assert(bar.direction == 0 and slider.direction == 3)
  )"),
            "");
  Frame();
  // The same rule for content: one above the range, one below it, and 2147483648, the first number
  // too large for a signed 32-bit integer.
  for (const char* direction : {"4", "-2", "2147483648"}) {
    const std::string content =
        std::string(
            R"({"name": "s", "components": [{"type": "RectTransform"}, {"type": "Slider", "direction": )") +
        direction + "}]}";
    EXPECT_THROW(engine::Template::FromContent("s", Json::parse(content), nullptr), Error) << direction;
  }
  // A valid direction goes the same way through the content, which shows that the throws above
  // come from the number and not from the shape of the JSON.
  const Json good = Json::parse(R"({"name": "s", "components": [{"type": "Scrollbar", "direction": 2}]})");
  auto* copy = static_cast<engine::SceneObject*>(
      engine::Instantiate(engine::Template::FromContent("s", good, nullptr)));
  EXPECT_EQ(copy->GetComponent<engine::Scrollbar>()->direction(), engine::SliderDirection::BottomToTop);
}

}  // namespace
}  // namespace ormo::ui::test
