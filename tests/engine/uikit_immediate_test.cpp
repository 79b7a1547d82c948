// Immediate-mode labels and buttons: placed for one frame, hidden when not placed again, clicked by the
// primary button released over them.
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/immediate/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ormo::engine {
namespace {

// Places its elements anew in each OnDrawGui call. `clicks` goes up once for every call in which
// GUI::Button returns true.
class Panel final : public ImmediateGuiComponent {
 public:
  bool showLabel = true;
  int clicks = 0;
  void OnDrawGui() override {
    if (showLabel) GUI::Label({10, 20, 100, 30}, "hello", {.fontSize = 18, .fontStyle = kStyleBold});
    if (GUI::Button({50, 100, 100, 40}, "Play")) ++clicks;
  }
  static void Describe(auto& type) {
    type.Named("ImmediateTestPanel");
    type.Base(of<ImmediateGuiComponent>);
  }
};

class ImmediateTest : public testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(400, 300); }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  // Dereferences both lookups, so a frame that placed the element must have run first.
  static Transform& Gui(std::string_view path) { return *SceneObject::Find("GUI")->transform().Find(path); }
  // A mouse position in GUI pixels (from the top left).
  static void Mouse(float x, float y) { Input::InjectMousePosition({x, 300 - y}); }
};

TEST_F(ImmediateTest, LabelsShowWhatTheFramePlacesAndHideOtherwise) {
  auto* panel = SceneObject::Create("Panel")->AddComponent<Panel>();
  World::RunFrame(0.02);
  Text* label = Gui("Label").sceneObject().GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "hello");
  EXPECT_EQ(label->fontSize(), 18);
  EXPECT_EQ(label->fontStyle(), kStyleBold);
  // World y runs upwards: the label's top at GUI y 20 is 300 - 20 = 280 and its bottom at 50 is
  // 250. Corner 1 is the upper left and corner 3 the lower right.
  const auto corners = static_cast<RectTransform&>(label->transform()).GetWorldCorners();
  EXPECT_EQ(corners[1], Vector3(10, 280, 0)) << "top left at (10, 20) from the screen's top left";
  EXPECT_EQ(corners[3], Vector3(110, 250, 0));

  // `label` stays usable through all that follows because the unplaced object is only deactivated.
  panel->showLabel = false;
  World::RunFrame(0.02);
  EXPECT_FALSE(label->sceneObject().activeFlag());
  panel->showLabel = true;
  World::RunFrame(0.02);
  EXPECT_TRUE(label->sceneObject().activeFlag()) << "the pooled label comes back";
  // `showLabel` is still true here, so the label can only vanish because OnDrawGui is not called.
  panel->SetEnabled(false);
  World::RunFrame(0.02);
  EXPECT_FALSE(label->sceneObject().activeFlag()) << "a disabled behaviour places nothing";
}

TEST_F(ImmediateTest, AButtonClicksWhenPressedAndReleasedOverIt) {
  auto* panel = SceneObject::Create("Panel")->AddComponent<Panel>();
  World::RunFrame(0.02);
  // The button's caption is its own child named "Label", apart from the top-level one.
  EXPECT_EQ(Gui("Button/Label").sceneObject().GetComponent<Text>()->text(), "Play");

  // Inside the button, which covers x 50 to 150 and y 100 to 140.
  Mouse(60, 110);
  Input::InjectMouseButton(0, true);
  World::RunFrame(0.02);
  EXPECT_EQ(panel->clicks, 0) << "pressed, not yet released";
  Input::InjectMouseButton(0, false);
  World::RunFrame(0.02);
  EXPECT_EQ(panel->clicks, 1);
  World::RunFrame(0.02);
  EXPECT_EQ(panel->clicks, 1) << "once";

  Mouse(10, 10);
  Input::InjectMouseButton(0, true);
  World::RunFrame(0.02);
  Mouse(60, 110);
  Input::InjectMouseButton(0, false);
  World::RunFrame(0.02);
  EXPECT_EQ(panel->clicks, 1) << "a press that began elsewhere is no click";
}

}  // namespace
}  // namespace ormo::engine
