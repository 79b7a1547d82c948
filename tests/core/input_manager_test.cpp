#include "core/input/input_manager.h"

#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/scene/world.h"

namespace ormo::core {
namespace {

using engine::Input;
using engine::KeyCode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Input::BeginFrame();
  }
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
  }
  // The engine's input phase, then the manager's poll, as in a frame.
  void Frame() {
    engine::World::RunFrame(0.02);
    input().NewUpdate();
  }
  InputManager& input() { return InputManager::Instance(); }

  std::vector<std::string> events;
};

TEST_F(InputManagerTest, WatchedKeysOnlyOncePerPress) {
  input().ListenKey(KeyCode::A);
  input().ListenKey(KeyCode::A);
  input().ListenKey(KeyCode::Space);
  EXPECT_EQ(input().keys.size(), 2u);
  input().AddListener(
      [this](KeyCode key, int state) { events.push_back(fmt::format("{}:{}", int(key), state)); });

  Input::InjectKey(KeyCode::A, true);
  Input::InjectKey(KeyCode::B, true);  // opens the step, but nobody watches it
  Frame();
  Frame();  // still held: no new press
  EXPECT_THAT(events, ElementsAre("97:0"));

  Input::InjectKey(KeyCode::B, false);
  Input::InjectKey(KeyCode::B, true);
  Frame();
  EXPECT_THAT(events, ElementsAre("97:0"));

  input().RemoveKey(KeyCode::A);
  Input::InjectKey(KeyCode::A, false);
  Frame();
  Input::InjectKey(KeyCode::A, true);
  Frame();
  EXPECT_THAT(events, ElementsAre("97:0"));
}

TEST_F(InputManagerTest, ThePointerPressesAndReleases) {
  input().AddMouseListener([this](int state) { events.push_back(std::to_string(state)); });
  Input::InjectMouseButton(0, true);
  Input::InjectMouseButton(0, false);
  Frame();
  EXPECT_THAT(events, ElementsAre("0", "2")) << "a click inside one frame";

  events.clear();
  Input::InjectTouch(0, engine::TouchPhase::Began, {10, 10});
  Frame();
  EXPECT_THAT(events, testing::Contains("0"));
}

TEST_F(InputManagerTest, HeldAndRestart) {
  int held = 0;
  input().AddAnyHandle([&] { ++held; });
  Frame();
  EXPECT_EQ(held, 0);
  Input::InjectKey(KeyCode::Space, true);
  Frame();
  Frame();
  EXPECT_EQ(held, 2);

  bool gui = false;
  input().AddGUIListener([&](KeyCode, int) { gui = true; });
  input().ListenKey(KeyCode::Space);
  input().Restart();
  EXPECT_THAT(input().keys, IsEmpty());
  EXPECT_FALSE(input().anyHandle);
  EXPECT_TRUE(input().GUIListener) << "the GUI listener stays";
  Frame();
  EXPECT_EQ(held, 2);
  EXPECT_FALSE(gui);
}

}  // namespace
}  // namespace ormo::core
