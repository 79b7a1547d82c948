// The input widgets as the program runs them: a packed HUD template, loaded by the game's scripts, its
// saved settings read from content, driven by injected touches and keys through the engine's event system.
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

using engine::TouchPhase;

// A joystick at the screen's middle (a ring 200 wide, a knob 100 wide), a skill button with its
// cool-down mask at the lower right, a guide mask over everything whose hole the script puts round the
// skill button, and a list with a nested strip; every reference is a path in the template.
constexpr const char* kHud = R"({
  "name": "Hud",
  "layer": 5,
  "components": [{"type": "Canvas", "renderMode": 0}, {"type": "UIRaycaster"},
                 {"type": "PinchGestureRecognizer"}, {"type": "Accordion", "transition": 1,
                                                       "transitionDuration": 0.5}],
  "children": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Joystick", "layer": 5,
     "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image", "color": [1, 1, 1, 0]},
                    {"type": "CanvasGroup"},
                    {"type": "ScrollCircle", "operMode": 2, "canvas": ".", "joystickBg": "Joystick/Ring",
                     "dragModular": "Joystick/Knob", "dragModularOn": "Joystick/Knob/On",
                     "canvasGroup": "Joystick",
                     "joystickDris": ["Joystick/Right", "Joystick/Down", "Joystick/Left", "Joystick/Up"]}],
     "children": [
       {"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]},
       {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}],
        "children": [{"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Right"}, {"name": "Down"}, {"name": "Left"}, {"name": "Up"}
     ]},
    {"name": "btnSkill", "layer": 5,
     "components": [{"type": "RectTransform", "anchoredPosition": [500, -250], "sizeDelta": [120, 120]},
                    {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "imgCd", "components": [{"type": "RectTransform", "sizeDelta": [120, 120]},
                                                   {"type": "Image", "pointerTarget": false},
                                                   {"type": "RefreshCD"}]}]},
    {"name": "srlBag", "layer": 5,
     "components": [{"type": "RectTransform", "anchoredPosition": [400, 150], "sizeDelta": [300, 300]},
                    {"type": "Image"}, {"type": "ScrollRect", "horizontal": false, "content": "srlBag/Content"}],
     "children": [{"name": "Content",
                   "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                   "pivot": [0.5, 1], "sizeDelta": [0, 900]}],
                   "children": [{"name": "Strip",
                                 "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
                                                 "anchorMax": [0.5, 1], "anchoredPosition": [0, -150],
                                                 "sizeDelta": [300, 100]},
                                                {"type": "Image"},
                                                {"type": "ScrollRectExtend", "vertical": false,
                                                 "inertiaMaxTime": 0.3, "parentScrollRect": "srlBag",
                                                 "content": "srlBag/Content/Strip/Row"}],
                                 "children": [{"name": "Row",
                                               "components": [{"type": "RectTransform", "anchorMin": [0, 0.5],
                                                               "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                               "sizeDelta": [900, 100]}]}]}]}]},
    {"name": "Guide", "layer": 5,
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                    {"type": "UIGuideMask", "maskColor": [0, 0, 0, 0.7]}]}
  ]
})";

// The names set here without local are Lua globals on purpose: the tests read them from separate
// chunks through client->Lua. The two joystick callbacks keep a list of headings and a count of
// ends, so a test can check both the last heading and how often a drag finished. The accordion is
// assigned last, and SetUp takes its presence as the sign that the whole script has run.
constexpr const char* kMain = R"(
  hud = ResourceManager.Instance:LoadTemplate('UI/Hud/Hud.template')
  local function find(path, class) return hud.transform:Find(path).sceneObject:GetComponent(class) end
  stick = find('Joystick', ScrollCircle)
  headings, ends = {}, 0
  stick:AddListener(function(heading) headings[#headings + 1] = heading end, function() ends = ends + 1 end)
  skill = find('btnSkill', Engine.Button)
  skills = 0
  skill.onClick:AddListener(function() skills = skills + 1 end)
  cd = find('btnSkill/imgCd', RefreshCD)
  cdImage = find('btnSkill/imgCd', Engine.Image)
  cdImage.type = Engine.Image.Type.Filled
  guide = find('Guide', UIGuideMask)
  guide.sceneObject:SetActive(false)  -- shown by a tutorial step
  strip = find('srlBag/Content/Strip', ScrollRectExtend)
  bag = find('srlBag', Engine.ScrollRect)
  accordion = hud:GetComponent(Accordion)
)";

// Starts a client of its own for each test, so the script's counters begin at zero and no test
// sees another's touches.
class UiInputInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    client = std::make_unique<test::TestClient>(
        test::FileTree{{"lua/Main.lua", kMain}, {"assets/UI/Hud/Hud.template", kHud}});
    ASSERT_TRUE(client->Start());
    // Lua returns an empty string when the chunk runs without an error, and assert raises one
    // while accordion is still nil. The wait gives up after 400 steps, and the ASSERT then keeps
    // the test body from running.
    ASSERT_TRUE(client->StepUntil([&] { return client->Lua("assert(accordion)") == ""; }, 400));
    // One more whole frame passes with the HUD loaded before a test reads or touches it.
    client->Step();
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so the client may not exist here.
    if (client) {
      // Finishing with a code other than 0 fails the test, even if its own checks passed.
      EXPECT_EQ(client->Finish(), 0);
    }
  }
  // Moves finger 0 and then plays one frame, so each phase is seen in a frame of its own. Points
  // are in screen units with y upwards; the tests take (667, 375) as the middle.
  void Touch(TouchPhase phase, Vector2 at) {
    engine::Input::InjectTouch(0, phase, at);
    client->Step();
  }
  // Press and release at the same point, spread over two frames and without a Moved between them.
  void Tap(Vector2 at) {
    Touch(TouchPhase::Began, at);
    Touch(TouchPhase::Ended, at);
  }

  std::unique_ptr<test::TestClient> client;
};

TEST_F(UiInputInProgram, TheHudsSettingsComeFromContent) {
  // Values such as 0.3 and 0.7 have no exact float form, so they are compared with a tolerance,
  // while 0.5 is exact and compared directly. The template sets no alpha on the CanvasGroup, so
  // the 0.6 comes from the widget. Lua counts from 1, which makes joystickDris[4] the last path in
  // the list, Joystick/Up.
  EXPECT_EQ(client->Lua(R"(
    assert(stick.joystickBg == hud.transform:Find('Joystick/Ring'))
    assert(#stick.joystickDris == 4 and stick.joystickDris[4] == hud.transform:Find('Joystick/Up').sceneObject)
    assert(stick.canvasGroup ~= nil and math.abs(stick.canvasGroup.alpha - 0.6) < 1e-6, 'the released look')
    assert(not stick.joystickBg.sceneObject.activeFlag, 'follow mode hides the ring')
    assert(math.abs(strip.inertiaMaxTime - 0.3) < 1e-6)
    assert(math.abs(guide.maskColor.a - 0.7) < 1e-6)
    assert(accordion.transition == Accordion.Transition.Tween and accordion.transitionDuration == 0.5)
  )"),
            "");
}

TEST_F(UiInputInProgram, TheJoystickSteersByTouchAndByKeys) {
  Touch(TouchPhase::Began, {667, 375});
  // The finger goes 200 straight up, twice the ring's radius of 100, which has to read as heading
  // 0.
  Touch(TouchPhase::Moved, {667, 575});
  // A frame with the finger held still, before the release; at least two headings are expected by
  // then.
  client->Step();
  Touch(TouchPhase::Ended, {667, 575});
  EXPECT_EQ(client->Lua(R"(
    assert(#headings >= 2 and math.abs(headings[#headings]) < 1e-4, 'up is heading 0: ' .. tostring(headings[#headings]))
    assert(ends == 1, ends)
  )"),
            "");
  // Headings run clockwise from up, so the A key, which steers left, must give 270 and not -90.
  engine::Input::InjectKey(engine::KeyCode::A, true);
  client->Step(10);
  // Letting the key go must end the steering just as lifting the finger did, which takes ends from
  // 1 to 2. The last heading stays 270, so the release may not report a different one.
  engine::Input::InjectKey(engine::KeyCode::A, false);
  client->Step(10);
  EXPECT_EQ(
      client->Lua("assert(headings[#headings] == 270 and ends == 2, headings[#headings] .. ' ' .. ends)"),
      "");
}

TEST_F(UiInputInProgram, AGuideLetsOnlyItsTargetBePressedAndTheCoolDownRuns) {
  // The script switched the guide off, so it has to be made active again here. SetGuideRT then
  // names the rectangle that stays open to presses.
  ASSERT_EQ(client->Lua("guide.sceneObject:SetActive(true); guide:SetGuideRT(skill.transform)"), "");
  client->Step();
  // The skill button's middle is 500 right of and 250 below the screen's.
  Tap({667 - 400, 375});
  // This lands on (1167, 125), the middle of the button, which spans 1107 to 1227 across and 65 to
  // 185 up. With the tap before it falling outside the hole, skills must end at exactly 1.
  Tap({667 + 500, 375 - 250});
  EXPECT_EQ(client->Lua(R"(
    assert(skills == 1, skills)
    assert(#headings == 0, 'the joystick under the mask was not reached')
    cd:Play(5000, 10000)
  )"),
            "");
  client->Step(2);
  // 5000 left of 10000 is a fill of 0.5; the tolerance leaves room for what the two frames take
  // off. The script had set the image's type to Filled beforehand.
  EXPECT_EQ(client->Lua("assert(math.abs(cdImage.fillAmount - 0.5) < 0.02, cdImage.fillAmount)"), "");
}

// The strip scrolls sideways and the list around it up and down, so a vertical drag that starts on
// the strip belongs to the list. The strip's place follows from the template: the list's middle is
// 150 up, its top edge 150 higher, and the strip hangs 150 below that, which is 150 again.
TEST_F(UiInputInProgram, TheNestedStripHandsUpAndDownToItsList) {
  // The strip's middle lies 400 right of and 150 above the screen's middle.
  const Vector2 strip{667 + 400, 375 + 150};
  Touch(TouchPhase::Began, strip);
  // Four moves of 20 each, a frame apart, make a drag of 80 upwards instead of one jump.
  for (int step = 1; step <= 4; ++step) Touch(TouchPhase::Moved, strip + Vector2(0, 20.f * float(step)));
  Touch(TouchPhase::Ended, strip + Vector2(0, 80));
  // The list's content is 900 high in a frame of 300, so it has 600 to travel and the drag is not
  // stopped by its end. More than 50 of the 80 must arrive, while the strip's own row may not
  // shift sideways at all.
  EXPECT_EQ(client->Lua(R"(
    assert(bag.content.anchoredPosition.y > 50, bag.content.anchoredPosition.y)
    assert(strip.content.anchoredPosition.x == 0)
  )"),
            "");
}

}  // namespace
}  // namespace ormo::app
