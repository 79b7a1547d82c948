#include <gmock/gmock.h>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/input.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

constexpr double kFrame = 0.02;

class InputTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetGlobals(); }
  static void Frame() { World::RunFrame(kFrame); }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndAPressWithinAFrameGivesBoth) {
  Input::InjectKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // nothing changes before the frame's input phase
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::anyKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
  Input::InjectKey(KeyCode::Space, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());

  Input::InjectKey(KeyCode::A, true);
  Input::InjectKey(KeyCode::A, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputTest, KeysByTheWindowsNames) {
  WindowEvent key{WindowEvent::Kind::Key};
  key.key = "left shift";
  key.down = true;
  Application::HandleWindowEvent(key);
  key.key = "no such key";  // ignored
  Application::HandleWindowEvent(key);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKeyNamed("left shift"));
  EXPECT_TRUE(Input::GetKeyDownNamed("left shift"));
  EXPECT_THROW(Input::GetKeyNamed("no such key"), Error);

  for (KeyCode code : {KeyCode::A, KeyCode::Digit7, KeyCode::F11, KeyCode::MouseMiddle, KeyCode::Slash}) {
    EXPECT_EQ(Input::KeyFromName(Input::KeyName(code)), code) << Input::KeyName(code);
  }
}

TEST_F(InputTest, MouseButtonsCountAsKeysAndOthersAreNeverPressed) {
  Input::InjectMouseButton(1, true);
  Input::InjectMouseButton(7, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::MouseRight));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputTest, TouchPhasesAndDeltasStepWithTheFrames) {
  Input::InjectTouch(3, TouchPhase::Began, {100, 50});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  Input::InjectTouch(3, TouchPhase::Moved, {110, 50});
  Input::InjectTouch(3, TouchPhase::Moved, {120, 45});
  Frame();
  Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.phase, TouchPhase::Moved);
  EXPECT_EQ(touch.position, Vector2(120, 45));
  EXPECT_EQ(touch.deltaPosition, Vector2(20, -5));
  EXPECT_NEAR(touch.deltaTime, 2 * kFrame, 1e-6);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0));
  Input::InjectTouch(3, TouchPhase::Ended, {120, 45});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), Error);
}

TEST_F(InputTest, ATapWithinOneFrameBeginsThenEndsAndDrivesMouseButtonZero) {
  Input::InjectTouch(0, TouchPhase::Began, {10, 20});
  Input::InjectTouch(0, TouchPhase::Ended, {10, 20});
  Input::InjectTouch(0, TouchPhase::Began, {30, 40});  // a second tap waits its turn
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, OnlyTheFirstFingerCountsWithoutMultiTouchOrAsTheMouse) {
  Input::InjectTouch(1, TouchPhase::Began, {0, 0});
  Input::InjectTouch(2, TouchPhase::Began, {5, 5});
  Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  Input::InjectTouch(2, TouchPhase::Ended, {5, 5});  // not the mouse's finger
  Frame();
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::SetMultiTouchEnabled(false);
  Input::InjectTouch(4, TouchPhase::Began, {9, 9});
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  Input::SetMouseFromTouches(false);
  Input::InjectTouch(1, TouchPhase::Ended, {0, 0});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));  // the finger that pressed it still lets it go
}

TEST_F(InputTest, KeyAxesEaseWhileRawAxesJump) {
  Input::InjectKey(KeyCode::D, true);
  Frame();  // the first frame has no time
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisUnsmoothed("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * kFrame, 1e-6);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

  // Reversing starts again from 0 rather than easing through it.
  Input::InjectKey(KeyCode::D, false);
  Input::InjectKey(KeyCode::LeftArrow, true);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3 * kFrame, 1e-6);

  Input::InjectKey(KeyCode::LeftArrow, false);
  Input::InjectKey(KeyCode::W, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisUnsmoothed("Vertical"), 1);
  EXPECT_THROW(Input::GetAxis("Jump"), Error);
}

TEST_F(InputTest, MouseAxesFollowThePointersMovementInTheFrame) {
  Input::InjectMousePosition({100, 100});
  Frame();
  Input::InjectMousePosition({130, 90});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
}

TEST_F(InputTest, TheWindowsPointerWheelAndTextLastTheirFrame) {
  WindowEvent moved{WindowEvent::Kind::MouseMoved};
  moved.position = {40, 60};
  moved.delta = {-20, 10};
  WindowEvent wheel{WindowEvent::Kind::Wheel};
  wheel.delta = {0, 1};
  WindowEvent typed{WindowEvent::Kind::Text};
  typed.text = "h\xC3\xA9";
  for (const WindowEvent& event : {moved, wheel, wheel, typed}) Application::HandleWindowEvent(event);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(40, 60, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -2);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_EQ(Input::typedText(), "h\xC3\xA9");
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0));
  EXPECT_EQ(Input::typedText(), "");
}

}  // namespace
}  // namespace ormo::engine
