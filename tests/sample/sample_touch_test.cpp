// The sample as a player drives it: touches on its HUD take the same path as a window's, steer the hero with
// the joystick and strike with the skill button, whose cool-down turns a second tap away, skip the cutscene
// and change the graphics quality. The sample runs in this process, without its server.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/device/input.h"
#include "engine/device/window.h"
#include "tests/support/error_log.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"
#include "tests/support/sample_server.h"
#include "tests/support/test_client.h"

namespace ormo::test {
namespace {

namespace fs = std::filesystem;
using engine::TouchPhase;

// Screen points of the HUD's controls on the headless 1334 x 750 screen, y up.
constexpr Vector2 kJoystick{667 - 497, 375 - 185};
constexpr Vector2 kSkillButton{667 + 520, 375 - 200};
constexpr Vector2 kBagButton{667 + 600, 375 + 300};
constexpr Vector2 kAccountField{667, 375 + 40};
constexpr Vector2 kLoginButton{667, 375 + 40 - 80};
constexpr Vector2 kPotionsTab{667 + 380 + 80, 375 + 40 + 205};
constexpr Vector2 kBagList{667 + 380, 375};
constexpr Vector2 kSkipButton{667 + 580, 375 + 120};
constexpr Vector2 kQualityButton{667 + 552, 375 + 200};

class SampleTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path checkout = Checkout();
    ASSERT_FALSE(checkout.empty());
    ::setenv("ORMO_SAMPLE_TOUR", "0", 1);  // a game that waits for its player, display or none
    const fs::path package = FreshFolder("sample-touch") / "package";
    const PackerRun packed = RunPacker(checkout / "sample", package);
    ASSERT_EQ(packed.status, 0) << packed.output;
    client = std::make_unique<TestClient>(PackageFolder(package), FileTree{});
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->StepUntil(
        [&] { return client->Lua("assert(Engine.SceneObject.Find('Hud'))").empty(); }, 600));
    ASSERT_EQ(Lua("hero = require('World.Arena').Hero()"), "");
  }
  void TearDown() override {
    if (client) {
      EXPECT_EQ(client->Finish(), 0);
    }
    ::unsetenv("ORMO_SAMPLE_TOUR");
  }
  std::string Lua(std::string_view text) { return client->Lua(text); }
  void Touch(TouchPhase phase, Vector2 at, int frames = 1) {
    engine::Input::InjectTouch(0, phase, at);
    client->Step(frames);
  }
  void Tap(Vector2 at) {
    Touch(TouchPhase::Began, at);
    Touch(TouchPhase::Ended, at);
  }

  std::unique_ptr<TestClient> client;
};

TEST_F(SampleTouchTest, TheJoystickWalksTheHeroAndTheSkillButtonStrikesOncePerCoolDown) {
  ASSERT_EQ(Lua("start = hero:GetPosition()"), "");
  Touch(TouchPhase::Began, kJoystick);
  Touch(TouchPhase::Moved, kJoystick + Vector2(0, 80), 30);
  Touch(TouchPhase::Ended, kJoystick + Vector2(0, 80));
  EXPECT_EQ(Lua(R"(
    local now = hero:GetPosition()
    local moved = math.sqrt((now.x - start.x) ^ 2 + (now.z - start.z) ^ 2)
    assert(moved > 1, ('the hero moved %.2f'):format(moved))
  )"),
            "");

  ASSERT_TRUE(client->StepUntil([&] { return Lua("assert(not hero:IsStateSkilling())").empty(); }, 200));
  Tap(kSkillButton);
  EXPECT_EQ(Lua("assert(hero:IsStateSkilling(), 'the tap struck')"), "");
  ASSERT_TRUE(client->StepUntil([&] { return Lua("assert(not hero:IsStateSkilling())").empty(); }, 200));
  Tap(kSkillButton);
  EXPECT_EQ(Lua("assert(not hero:IsStateSkilling(), 'a tap during the cool-down is turned away')"), "");
}

// Dragging the joystick right, up, left and down walks the hero that way as the world's camera sees it:
// right and up on the screen are the camera's right and its forward along the ground.
TEST_F(SampleTouchTest, TheHeroWalksTheWayTheJoystickIsDragged) {
  ASSERT_EQ(Lua(R"(
    stick = Engine.SceneObject.Find('Hud').transform:Find('Joystick').sceneObject:GetComponent(ScrollCircle)
    function flat(v) local l = math.sqrt(v.x * v.x + v.z * v.z) return v.x / l, v.z / l end
    function heading(x, z) return (90 - math.deg(math.atan2(z, x))) % 360 end
  )"),
            "");
  const Vector2 drags[] = {{80, 0}, {0, 80}, {-80, 0}, {0, -80}};
  for (const Vector2& drag : drags) {
    // The scene's own story walks the hero to the monster and strikes: each drag waits for a free hero.
    ASSERT_TRUE(client->StepUntil(
        [&] { return Lua("assert(not hero:IsStateSkilling() and not hero:IsState(5))").empty(); }, 300));
    // The hero turns toward the heading first; its walk is measured once it has.
    Touch(TouchPhase::Began, kJoystick);
    Touch(TouchPhase::Moved, kJoystick + drag, 15);
    ASSERT_EQ(Lua("start = hero:GetPosition()"), "");
    client->Step(20);
    ASSERT_EQ(Lua("reported = stick:InputToAngle(stick.v, stick.h)"), "");
    Touch(TouchPhase::Ended, kJoystick + drag, 5);
    EXPECT_EQ(Lua(fmt::format(R"(
      local eye = Engine.Camera.main.transform
      local rx, rz = flat(eye:TransformDirection(Engine.Vector3(1, 0, 0)))
      local fx, fz = flat(eye:TransformDirection(Engine.Vector3(0, 0, 1)))
      local wx, wz = rx * {0} + fx * {1}, rz * {0} + fz * {1}  -- the drag, on the ground
      local now = hero:GetPosition()
      local dx, dz = now.x - start.x, now.z - start.z
      local moved = math.sqrt(dx * dx + dz * dz)
      local off = math.abs((reported - heading(wx, wz) + 180) % 360 - 180)
      assert(off < 1, ("reported %.1f for a drag toward %.1f"):format(reported, heading(wx, wz)))
      assert(moved > 0.05, ("the hero walked %.2f"):format(moved))
      local along = (dx * wx + dz * wz) / moved
      assert(along > 0.9, ("walked toward %.1f"):format(heading(dx, dz)))
      print(("[joystick] drag %d, %d: heading %.1f, the hero walked %.2f toward %.1f"):format(
        {2}, {3}, reported, moved, heading(dx, dz)))
    )",
                              drag.x / 80, drag.y / 80, static_cast<int>(drag.x), static_cast<int>(drag.y))),
              "")
        << "dragged " << drag.x << ", " << drag.y;
  }
}

// A restart tears the world down under the old scripts: the joystick held, the cutscene playing. Their
// callbacks still run then, and must find the hero and the banner gone without an error.
TEST_F(SampleTouchTest, ARestartWhileTheJoystickIsHeldAndTheCutscenePlaysLogsNoError) {
  ASSERT_EQ(Lua("assert(require('World.Showcase').cutscene, 'the cutscene plays')"), "");
  const ErrorLog errors;
  Touch(TouchPhase::Began, kJoystick);
  Touch(TouchPhase::Moved, kJoystick + Vector2(0, 80), 5);
  ASSERT_EQ(Lua("soakRestarting = true; OrmoApp.Instance:ReStartScript(false)"), "");
  ASSERT_TRUE(client->StepUntil(
      [&] { return Lua("assert(not soakRestarting and Engine.SceneObject.Find('Hud'))").empty(); }, 600));
  Touch(TouchPhase::Ended, kJoystick + Vector2(0, 80));
  EXPECT_THAT(errors.texts(), ::testing::IsEmpty());
}

TEST_F(SampleTouchTest, TheBagOpensFromTheHudAndItsTabsSwitchTheirLists) {
  ASSERT_EQ(Lua("assert(not Engine.SceneObject.Find('Bag'), 'shut to begin with')"), "");
  Tap(kBagButton);
  ASSERT_EQ(Lua(R"(
    bag = Engine.SceneObject.Find('Bag')
    tabs = bag.transform:Find('Panel/Tabs').sceneObject:GetComponent(UITabbar)
    potions = bag.transform:Find('Panel/PotionList').sceneObject
    assert(tabs:GetCurIndex() == 1 and not potions.activeFlag)
  )"),
            "");
  Tap(kPotionsTab);
  EXPECT_EQ(Lua("assert(tabs:GetCurIndex() == 2 and potions.activeFlag, tabs:GetCurIndex())"), "");
  EXPECT_EQ(Lua(R"(
    local list = potions:GetComponent(LongVerticalScrollRect)
    local cell = list:GetItemAtIndex(0)
    assert(cell and cell.transform:Find('Count').sceneObject:GetComponent(Engine.Text).text == '1')
  )"),
            "");
  // The icons come from the shared icon atlas: two potions share its one texture, each in a cell of its own.
  const auto icon = [](int index) {
    return "potions:GetComponent(LongVerticalScrollRect):GetItemAtIndex(" + std::to_string(index) +
           ").transform:Find('Icon').sceneObject:GetComponent(Engine.Image)";
  };
  ASSERT_TRUE(client->StepUntil(
      [&] { return Lua("assert(" + icon(0) + ".sprite and " + icon(1) + ".sprite)").empty(); }, 300));
  EXPECT_EQ(Lua("local a, b = " + icon(0) + ".sprite, " + icon(1) + R"(.sprite
    assert(a.texture.name:find('DynamicAtlas'), a.texture.name)
    assert(b.texture == a.texture and b ~= a)
  )"),
            "");
  Tap(kBagButton);
  EXPECT_EQ(Lua("assert(not bag.activeFlag)"), "");
}

// The mouse's wheel over the bag's list scrolls it, as a drag would.
TEST_F(SampleTouchTest, TheWheelOverTheBagScrollsItsList) {
  Tap(kBagButton);
  ASSERT_EQ(Lua(R"(
    content = Engine.SceneObject.Find('Bag').transform:Find('Panel/WeaponList').sceneObject
      :GetComponent(LongVerticalScrollRect).content
    before = content.anchoredPosition.y
  )"),
            "");
  engine::WindowEvent moved{engine::WindowEvent::Kind::MouseMoved};
  moved.position = kBagList;
  engine::Input::Inject(moved);
  client->Step();
  for (int notch = 0; notch < 3; ++notch) {
    engine::WindowEvent wheel{engine::WindowEvent::Kind::Wheel};
    wheel.delta = {0, -1};  // towards the user: further down the list
    engine::Input::Inject(wheel);
    client->Step();
  }
  client->Step(10);
  EXPECT_EQ(Lua("assert(content.anchoredPosition.y > before + 10, content.anchoredPosition.y - before)"), "");
}

// The cutscene's clips last over a second; a tap on Skip ends it within frames.
TEST_F(SampleTouchTest, ATapOnSkipEndsTheCutscene) {
  ASSERT_EQ(Lua(R"(
    showcase = require('World.Showcase')
    skip = Engine.SceneObject.Find('Showcase').transform:Find('btnSkip').sceneObject
    assert(showcase.cutscene and skip.activeFlag, 'the cutscene plays with its Skip button')
  )"),
            "");
  Tap(kSkipButton);
  client->Step(2);
  EXPECT_EQ(
      Lua("assert(not showcase.cutscene, 'skipped') assert(not skip.activeFlag, 'the button goes with it')"),
      "");
}

// Each tap takes the next quality, from Perfect to High to Medium to Low and round again, and the label says
// which.
TEST_F(SampleTouchTest, TheQualityButtonStepsThroughTheGraphicsQualities) {
  ASSERT_EQ(Lua(R"(
    label = Engine.SceneObject.Find('Hud').transform:Find('btnQuality/Label').sceneObject:GetComponent(Engine.Text)
    assert(GAME_SETTING.eEffectLevel == GAME_SETTING.EFFECT_LEVEL.MEDIUM and label.text == 'Quality: Medium',
           label.text)
  )"),
            "");
  const struct {
    const char* level;
    const char* label;
  } steps[] = {{"LOW", "Low"}, {"HIGHER", "Perfect"}, {"HIGH", "High"}, {"MEDIUM", "Medium"}};
  for (const auto& [level, label] : steps) {
    Tap(kQualityButton);
    EXPECT_EQ(Lua(std::string("assert(GAME_SETTING.eEffectLevel == GAME_SETTING.EFFECT_LEVEL.") + level +
                  " and label.text == 'Quality: " + label + "', label.text)"),
              "");
  }
}

TEST_F(SampleTouchTest, TheNameTypedOnTheLoginScreenIsTheOneItLogsInWith) {
  ASSERT_EQ(Lua(R"(
    screen = Engine.SceneObject.Find('LoginScreen')
    field = screen.transform:Find('Card/Account').sceneObject:GetComponent(Engine.InputField)
    assert(field.text == 'Adventurer')
    button = screen.transform:Find('Card/btnLogin').sceneObject:GetComponent(Engine.Button)
  )"),
            "");
  // The button answers once the update check is over; here no content server answers.
  ASSERT_TRUE(client->StepUntil([&] { return Lua("assert(button.interactable)").empty(); }, 600));
  Tap(kAccountField);
  engine::WindowEvent typed{engine::WindowEvent::Kind::Text};
  typed.text = std::string(10, '\b') + "Mira";
  engine::Input::Inject(typed);
  client->Step(2);
  EXPECT_EQ(Lua("assert(field.text == 'Mira', field.text)"), "");
  Tap(kLoginButton);
  EXPECT_EQ(Lua("assert(not screen.activeFlag, 'the screen goes once the login starts')"), "");
}

}  // namespace
}  // namespace ormo::test
