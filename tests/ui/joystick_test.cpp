/*
 * Steers an on-screen joystick with injected touches and keys and checks the knob, the indicators
 * and the headings it reports. The setup script collects the headings in a Lua list and counts the
 * end callbacks, so a test can tell how often each was called. Headings are degrees clockwise from
 * up: 0 is up, 90 right, 180 down and 270 left. Touches are given in screen points, with the
 * middle of the screen at (667, 375), while node positions are relative to their parents.
 */
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "lua_fixture.h"

namespace ormo::ui::test {
namespace {

// A follow-mode joystick over the middle of the screen: its 600 x 600 area, a ring 200 wide and a knob 100
// wide (a reach of 150), a pressed look, a canvas group and the four indicators, as a screen script sets
// them up.
constexpr const char* kJoystick = R"(
  canvas = Engine.SceneObject.Find("Canvas")
  function node(name, parent, kind, w, h)
    local object = Engine.SceneObject(name)
    local made = kind and object:AddComponent(kind)
    object.transform:SetParent(parent.transform, false)
    if not kind then return object end
    object.transform.sizeDelta = Engine.Vector2(w or 100, h or 100)
    return made
  end
  local area = node("Joystick", canvas, Engine.Image, 600, 600)
  stick = area.sceneObject:AddComponent(ScrollCircle)
  ring = node("Ring", area.sceneObject, Engine.Image, 200, 200).sceneObject
  knob = node("Knob", area.sceneObject, Engine.Image, 100, 100).sceneObject
  stick.joystickBg = ring.transform
  stick.dragModular = knob.transform
  stick.dragModularOn = node("KnobOn", knob, Engine.Image).transform
  group = area.sceneObject:AddComponent(Engine.CanvasGroup)
  stick.canvasGroup = group
  stick.canvas = canvas:GetComponent(Engine.Canvas)
  dris = {}
  for i = 1, 4 do dris[i] = node("Dir" .. i, area.sceneObject) end
  stick.joystickDris = dris
  headings, ends = {}, 0
  stick:AddListener(function(heading) headings[#headings + 1] = heading end, function() ends = ends + 1 end)
  function shown() -- the indicators shown, as a string of their numbers
    local out = ""
    for i = 1, 4 do if dris[i].activeFlag then out = out .. i end end
    return out
  end
)";

class JoystickTest : public UiLuaTest {
 protected:
  // The frame after the script lets the joystick start, so that a test finds it in its resting
  // look, hidden and faded.
  void SetUp() override {
    UiLuaTest::SetUp();
    ASSERT_EQ(Fails(kJoystick), "");
    Frame();
  }
};

TEST_F(JoystickTest, AFingerShowsItWhereItPressesAndSteersUntilItLetsGo) {
  EXPECT_EQ(Fails(R"(
    assert(not ring.activeFlag and not knob.activeFlag, "hidden until pressed")
    assert(math.abs(group.alpha - 0.6) < 1e-6, group.alpha)
  )"),
            "");
  // This is 50 to the right of the screen's middle, so the joystick must move to local x = 50.
  // Pressing shows it at full alpha but reports no heading yet.
  Touch(engine::TouchPhase::Began, {717, 375});
  EXPECT_EQ(Fails(R"(
    assert(ring.activeFlag and knob.activeFlag)
    assert(stick.transform.localPosition.x == 50 and stick.transform.localPosition.y == 0)
    assert(group.alpha == 1 and #headings == 0)
  )"),
            "");
  // 300 to the right of the press: the knob stops at its reach and the heading is +x.
  Touch(engine::TouchPhase::Moved, {1017, 375});
  Frame();
  // The finger is 300 away from the press, but the knob stops at 150, half the sum of the ring's
  // 200 and the knob's 100. The heading depends on the direction alone and so is 90 in spite of
  // the cut.
  EXPECT_EQ(Fails(R"(
    local at = knob.transform.anchoredPosition
    assert(at.x == 150 and at.y == 0, tostring(at))
    assert(math.abs(stick.h - 0.02 * 100) < 1e-5 and stick.v == 0, stick.h)
    assert(headings[#headings] == 90, headings[#headings])
    assert(shown() == "1", shown())
  )"),
            "");
  // Straight up from the press: heading 0, the upper indicator alone; one heading every frame.
  Touch(engine::TouchPhase::Moved, {717, 675});
  EXPECT_EQ(Fails(R"(
    assert(math.abs(headings[#headings]) < 1e-4, headings[#headings])
    assert(shown() == "4", shown())
    counted = #headings
  )"),
            "");
  // The finger rests during these frames, so the three extra headings come from the frames and not
  // from touch events.
  Frames(3);
  EXPECT_EQ(Fails("assert(#headings == counted + 3, #headings - counted)"), "");
  Touch(engine::TouchPhase::Ended, {717, 675});
  // The knob eases back over several frames instead of jumping, which is why 40 are run and the
  // check allows 0.05 on each axis.
  Frames(40);
  EXPECT_EQ(Fails(R"(
    assert(ends == 1, ends)
    assert(not ring.activeFlag and not knob.activeFlag and shown() == "")
    assert(stick.transform.localPosition.x == 0, "back where it started")
    assert(math.abs(group.alpha - 0.6) < 1e-6)
    assert(stick.h == 0 and stick.v == 0)
    local at = knob.transform.anchoredPosition
    assert(math.abs(at.x) < 0.05 and math.abs(at.y) < 0.05, "eased back: " .. tostring(at))
    counted = #headings
  )"),
            "");
  // A released joystick must stay silent: no more headings and no second end callback, even with
  // frames still running.
  Frames(3);
  EXPECT_EQ(Fails("assert(#headings == counted and ends == 1)"), "");
}

// The key's axis is eased, so the first frames after the press stay under 0.1 and report nothing;
// hence fewer than 10 headings in 10 frames. Once past that, each frame adds one. After the
// release the axis must bring one end and no further heading within 20 frames.
TEST_F(JoystickTest, HeldKeysSteerAndLettingGoEndsOnce) {
  engine::Input::InjectKey(engine::KeyCode::D, true);
  Frames(10);
  EXPECT_EQ(Fails(R"(
    assert(#headings > 0 and #headings < 10, "from the frame the eased axis reaches 0.1: " .. #headings)
    for _, heading in ipairs(headings) do assert(heading == 90, heading) end
    assert(stick.h > 0 and stick.v == 0)
    counted = #headings
  )"),
            "");
  Frame();
  EXPECT_EQ(Fails("assert(#headings == counted + 1)"), "");
  engine::Input::InjectKey(engine::KeyCode::D, false);
  Frames(20);
  EXPECT_EQ(Fails("assert(ends == 1, ends); assert(#headings == counted + 1)"), "");
}

TEST_F(JoystickTest, TheHeadingTurnsWithTheMainCameraAndIs90AtTheCentre) {
  // The first argument is the forward part and the second the sideways part: (0, -1) points along
  // -x and gives 270, (-1, 0) along -z and gives 180. These checks run before the tagged camera is
  // made. With the camera turned by 90 degrees, plain forward gives 90 where it would otherwise be
  // 0. The zero direction gives 90 in both cases.
  EXPECT_EQ(Fails(R"(
    assert(stick:InputToAngle(0, 0) == 90, "the zero direction")
    assert(math.abs(stick:InputToAngle(0, -1) - 270) < 1e-4, "along -x")
    assert(math.abs(stick:InputToAngle(-1, 0) - 180) < 1e-4, "along -z")
    local camera = Engine.SceneObject("Main")
    camera:AddComponent(Engine.Camera)
    camera.tag = "MainCamera"
    camera.transform.eulerAngles = Engine.Vector3(0, 90, 0)
    assert(math.abs(stick:InputToAngle(1, 0) - 90) < 1e-3, "forward is the camera's forward: +x")
    assert(stick:InputToAngle(0, 0) == 90)
  )"),
            "");
}

TEST_F(JoystickTest, AFixedJoystickStaysAndItsKnobEasesToThePress) {
  EXPECT_EQ(Fails(R"(
    stick:SetOperationMode(ScrollCircle.OperationMode.FixedPositionMode)
    assert(ring.activeFlag and knob.activeFlag)
  )"),
            "");
  // The press is about 102 from the centre, within the reach of 150, so the knob can get all the
  // way to (100, 20). The 40 frames give it time to ease there.
  Touch(engine::TouchPhase::Began, {667 + 100, 375 + 20});
  Frames(40);
  // ResetDefault must report the end although the finger was never lifted. Going back to follow
  // mode hides the ring at once, as no press is showing it any more.
  EXPECT_EQ(Fails(R"(
    assert(stick.transform.localPosition.x == 0, "the joystick does not move")
    local at = knob.transform.anchoredPosition
    assert(math.abs(at.x - 100) < 0.05 and math.abs(at.y - 20) < 0.05, tostring(at))
    assert(#headings == 0, "a press alone steers nothing")
    stick:ResetDefault()
    assert(ends == 1)
    stick:SetOperationMode(ScrollCircle.OperationMode.FollowPositionMode)
    assert(not ring.activeFlag)
  )"),
            "");
}

// Away from the canvas's middle, and inside a parent of its own, a joystick of either mode measures the
// finger from where it stands: each drag direction gives its own heading.
TEST_F(JoystickTest, AJoystickAwayFromTheMiddleSteersByTheFingerAroundItself) {
  // A second joystick, drawn over the first, placed before it starts.
  ASSERT_EQ(Fails(kJoystick), "");
  // Running kJoystick again has pointed the globals at the second joystick. It gets its new parent
  // and place before its first frame, because that is the place it must come back to after a
  // release.
  ASSERT_EQ(Fails(R"(
    corner = node("Corner", canvas, Engine.Image, 400, 400)
    corner.transform.anchoredPosition = Engine.Vector2(-400, -150)
    stick.transform:SetParent(corner.transform, false)
    stick.transform.anchoredPosition = Engine.Vector2(-50, 30)
  )"),
            "");
  Frame();
  // The offsets of the corner and the joystick add up: -400 - 50 = -450 across and -150 + 30 =
  // -120 up, which puts its centre at (217, 255) on the screen.
  const Vector2 stands{667 - 450, 375 - 120};
  struct Drag {
    Vector2 by;
    float heading;
  };
  // Each drag is 80 long, under the reach of 150, so the knob's position must equal the drag
  // itself.
  const Drag drags[] = {{{80, 0}, 90}, {{0, 80}, 0}, {{-80, 0}, 270}, {{0, -80}, 180}};
  for (const char* mode : {"FollowPositionMode", "FixedPositionMode"}) {
    ASSERT_EQ(Fails(std::string("stick:SetOperationMode(ScrollCircle.OperationMode.") + mode + ")"), "");
    // A follow joystick comes to a press 30 to its right; a fixed one is pressed at its own centre.
    const Vector2 press = stands + (std::string(mode) == "FollowPositionMode" ? Vector2(30, 0) : Vector2(0));
    for (const Drag& drag : drags) {
      Touch(engine::TouchPhase::Began, press);
      Touch(engine::TouchPhase::Moved, press + drag.by);
      Frame();
      // The last entry of headings is compared because the list keeps growing over all the drags.
      // The space after each minus sign in the built text matters: a negative number right behind
      // it would make two dashes, which start a comment in Lua.
      EXPECT_EQ(
          Fails("local at = knob.transform.anchoredPosition\n"
                "assert(math.abs(at.x - " +
                std::to_string(drag.by.x) + ") < 1e-3 and math.abs(at.y - " + std::to_string(drag.by.y) +
                ") < 1e-3, at.x .. ', ' .. at.y)\n"
                "assert(math.abs(headings[#headings] - " +
                std::to_string(drag.heading) + ") < 1e-3, headings[#headings])"),
          "")
          << mode << " dragged by " << drag.by.x << ", " << drag.by.y;
      Touch(engine::TouchPhase::Ended, press + drag.by);
      // Checked after every release, since the next drag computes its press from the same standing
      // place.
      EXPECT_EQ(Fails("local at = stick.transform.anchoredPosition\n"
                      "assert(at.x == -50 and at.y == 30, 'back where it stood: ' .. at.x .. ', ' .. at.y)"),
                "")
          << mode;
    }
  }
}

TEST_F(JoystickTest, MissingNodesAndCallbacksAreSkipped) {
  // This joystick has no ring, knob, canvas, group or callbacks, and one indicator instead of
  // four. The pointer handlers are called directly with a hand-made event. Without a ring and a
  // knob there is no reach to measure against, so the drag must leave h and v at 0.
  EXPECT_EQ(Fails(R"(
    local bare = node("Bare", canvas, Engine.Image, 300, 300).sceneObject:AddComponent(ScrollCircle)
    bare.joystickDris = { dris[1] }
    local data = Engine.PointerEventData()
    data.position = Engine.Vector2(700, 400)
    bare:OnPointerDown(data)
    bare:OnDrag(data)
    assert(bare.h == 0 and bare.v == 0, "no reach without a ring and knob")
    bare:OnPointerUp(data)
    bare:ResetDefault()
  )"),
            "");
  // The updates that run each frame must cope with the missing nodes as well, not just the
  // handlers.
  Frames(2);
}

}  // namespace
}  // namespace ormo::ui::test
