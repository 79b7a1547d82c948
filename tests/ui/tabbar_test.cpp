/*
 * Exercises a tab bar both by direct calls to `ShowTab` and by injected touches. The fixture
 * builds three tabs, fills the bar's public arrays with their parts, calls `Init` and then records
 * each number the bar announces in `heard`. `LooksSelected` reads the look back from the tab's
 * label and icons, while marks and interactivity are checked separately. Tests that replace
 * `tabs`, set a flag or remove a component call `Init` again before they look at the result. Tab
 * numbers in `ShowTab`, `GetButton` and the listeners count from 1; the fixture's own helpers and
 * vectors count from 0.
 */
#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui/binding/button_click_effect.h"
#include "ui/widgets/ui_tabbar.h"
#include "ui_fixture.h"

namespace ormo::ui::test {
namespace {

using testing::ElementsAre;

// `LooksSelected` decides by exact comparison with `kChosen`, so the two colours must differ.
constexpr Color kNormal{1, 1, 1, 1}, kChosen{1, 0.8f, 0, 1};

// Three tabs side by side, each a button with a click effect, a label "Text", two icons and a mark.
class TabbarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    bar = Add<UITabbar>("Tabs", Vector2(0), Vector2(600, 100));
    for (int i = 0; i < 3; ++i) {
      // The centres stand at -200, 0 and 200 and each tab is 150 wide, which leaves gaps of 50 so
      // that a touch at one centre cannot reach a neighbour.
      auto* tab = Add<engine::UIImage>("Tab" + std::to_string(i + 1), Vector2(-200 + 200 * i, 0),
                                       Vector2(150, 80), bar);
      auto* button = tab->sceneObject().AddComponent<engine::Button>();
      tab->sceneObject().AddComponent<ButtonClickEffect>()->isToTween = false;
      // The labels start at different heights (0, 10, 20), so that a position shared by the whole
      // bar can be told from each label's own.
      Add<engine::Text>("Text", Vector2(0, 10 * i), Vector2(100, 30), tab)->SetText("tab");
      Add<engine::UIImage>("Normal", Vector2(0), Vector2(20, 20), tab);
      Add<engine::UIImage>("Selected", Vector2(0), Vector2(20, 20), tab);
      marks.push_back(&Add<engine::UIImage>("Mark", Vector2(0, -50), Vector2(150, 4), tab)->sceneObject());
      buttons.push_back(button);
    }
    bar->tabs = {buttons[0], buttons[1], buttons[2]};
    bar->selectImgs = {marks[0], marks[1], marks[2]};
    // In both `textColors` and `icons`, entry 0 is the normal look and entry 1 the selected one.
    // The icons are names of children, looked up under each tab.
    bar->textColors = {kNormal, kChosen};
    bar->icons = {"Normal", "Selected"};
    bar->vecTextSelectOffset = {0, 4};
    // `Init` goes over the tabs to prepare their clicks, so the arrays come first. The colours are
    // read again at a later switch: one test changes them without another `Init`.
    bar->Init();
    bar->AddListener([this](int tab) { heard.push_back(tab); });
    Frame();  // the event system starts
  }

  engine::Text& Label(int i) const {
    return *buttons[size_t(i)]->transform().Find("Text")->sceneObject().GetComponent<engine::Text>();
  }
  bool Shows(int i, const char* child) const {
    return buttons[size_t(i)]->transform().Find(child)->sceneObject().activeFlag();
  }
  // Whether tab i shows the selected look, checked on all of its parts at once.
  bool LooksSelected(int i) const {
    // The label's colour decides the answer and the other parts are expected to agree with it. A
    // tab that switched only half of its look thus fails here, whichever answer the caller wants.
    const bool selected = Label(i).color() == kChosen;
    EXPECT_EQ(Shows(i, "Selected"), selected) << "tab " << i;
    EXPECT_EQ(Shows(i, "Normal"), !selected) << "tab " << i;
    // The base is zero for each tab although the labels were created at 0, 10 and 20, because the
    // bar gives them one common position; the selected look adds `vecTextSelectOffset` to it.
    EXPECT_EQ(Label(i).transform().localPosition(), selected ? Vector3(0, 4, 0) : Vector3(0)) << "tab " << i;
    return selected;
  }
  // 667, 375 is the middle of the screen, where the bar is centred: tab index 2 is touched at x =
  // 667 - 200 + 400 = 867.
  static Vector2 ScreenOf(int i) { return Vector2(667 - 200 + 200 * i, 375); }

  UITabbar* bar = nullptr;
  std::vector<engine::Button*> buttons;
  std::vector<engine::SceneObject*> marks;
  std::vector<int> heard;
};

TEST_F(TabbarTest, ShowTabSwitchesLooksMarksAndInteractivityAndTellsTheOneBasedNumber) {
  EXPECT_EQ(bar->GetButtonCount(), 3);
  EXPECT_EQ(bar->GetCurIndex(), 0) << "no tab is current before a switch";
  EXPECT_FALSE(LooksSelected(0));
  // Valid numbers are 1 to 3; anything outside is ignored without telling the listeners.
  for (int outside : {0, 4, -1}) bar->ShowTab(outside, false);
  EXPECT_TRUE(heard.empty());

  bar->ShowTab(2, false);
  EXPECT_THAT(heard, ElementsAre(2));
  EXPECT_EQ(bar->GetCurIndex(), 2);
  // The current tab's button stops being interactable, which keeps a tap from choosing it again;
  // leaving the tab, as the switch to 3 does below, makes it interactable once more.
  EXPECT_FALSE(buttons[1]->interactable());
  EXPECT_TRUE(LooksSelected(1));
  EXPECT_FALSE(LooksSelected(0));
  EXPECT_TRUE(marks[1]->activeFlag());
  EXPECT_FALSE(marks[0]->activeFlag());

  bar->ShowTab(2, false);
  EXPECT_THAT(heard, ElementsAre(2)) << "the current tab is not shown again unless forced";
  bar->ShowTab(2, true);
  EXPECT_THAT(heard, ElementsAre(2, 2));
  EXPECT_TRUE(LooksSelected(1));
  EXPECT_FALSE(buttons[1]->interactable());

  bar->ShowTab(3, false);
  EXPECT_TRUE(buttons[1]->interactable());
  EXPECT_FALSE(LooksSelected(1));
  EXPECT_FALSE(marks[1]->activeFlag());
  EXPECT_TRUE(LooksSelected(2));
  EXPECT_EQ(bar->GetButton(3), buttons[2]);
  EXPECT_EQ(bar->GetButton(0), nullptr);
  EXPECT_EQ(bar->GetButton(4), nullptr);
}

TEST_F(TabbarTest, AVetoLeavesEverythingAsItWas) {
  bar->ShowTab(1, false);
  std::vector<int> asked;
  // The check listener is asked before anything changes, and answering false cancels the switch:
  // look, current number and interactivity all stay with tab 1.
  bar->AddCheckListener([&](int tab) {
    asked.push_back(tab);
    return tab != 3;
  });
  bar->ShowTab(3, false);
  EXPECT_THAT(asked, ElementsAre(3));
  EXPECT_EQ(bar->GetCurIndex(), 1);
  EXPECT_THAT(heard, ElementsAre(1));
  EXPECT_TRUE(LooksSelected(0));
  EXPECT_FALSE(LooksSelected(2));
  EXPECT_TRUE(buttons[2]->interactable());
  bar->ShowTab(2, false);
  EXPECT_THAT(heard, ElementsAre(1, 2));
  // This drops the check listener along with the ordinary one: tab 3, refused before, is now
  // accepted, and `heard` no longer grows.
  bar->RemoveAllListener();
  bar->ShowTab(3, false);
  EXPECT_EQ(bar->GetCurIndex(), 3) << "without listeners the switch still happens";
  EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(TabbarTest, TouchesPressShowTheSelectedLookAndAClickSwitchesOnce) {
  bar->ShowTab(1, false);
  // The press alone already gives the tab its selected look, while tab 1 is still current. The
  // mark and the announcement wait for the click.
  Touch(engine::TouchPhase::Began, ScreenOf(1));
  EXPECT_TRUE(LooksSelected(1)) << "pressed";
  EXPECT_FALSE(marks[1]->activeFlag()) << "the mark belongs to the current tab";
  Touch(engine::TouchPhase::Ended, ScreenOf(1));
  Frame();
  EXPECT_THAT(heard, ElementsAre(1, 2));
  EXPECT_TRUE(LooksSelected(1));
  EXPECT_FALSE(LooksSelected(0));

  Tap(ScreenOf(1));
  Frames(2);
  EXPECT_THAT(heard, ElementsAre(1, 2)) << "the current tab cannot be pressed again";

  // A press that slides off the tab before its release leaves it in its own look.
  Touch(engine::TouchPhase::Began, ScreenOf(2));
  EXPECT_TRUE(LooksSelected(2));
  // The bar covers y from 325 to 425, so 700 is well off it. Leaving the tab restores its look,
  // and the release out there counts as no click.
  Touch(engine::TouchPhase::Moved, Vector2(667, 700));
  Touch(engine::TouchPhase::Ended, Vector2(667, 700));
  Frame();
  EXPECT_FALSE(LooksSelected(2));
  EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(TabbarTest, PointerUpStartsThePressedLookWhenAskedTo) {
  bar->pointUpSetTextColor = true;
  bar->Init();
  // The first trigger comes from the fixture's `Init` with the flag off and begins with the press;
  // the second comes from this `Init` with the flag on and begins with release and exit.
  const auto triggers = buttons[0]->sceneObject().GetComponents<engine::EventTrigger>();
  ASSERT_EQ(triggers.size(), 2u) << "each Init adds one more trigger";
  EXPECT_EQ(triggers[0]->triggers()[0].eventID, engine::EventTriggerType::PointerDown);
  EXPECT_EQ(triggers[1]->triggers()[0].eventID, engine::EventTriggerType::PointerUp);
  EXPECT_EQ(triggers[1]->triggers()[1].eventID, engine::EventTriggerType::PointerExit);
  bar->ShowTab(1, false);
  EXPECT_THAT(heard, ElementsAre(1)) << "a second Init keeps one click action per tab";
  Tap(ScreenOf(2));
  Frame();
  // One tap adds a single 3 although `Init` ran twice; doubled click actions would be a danger of
  // calling it again.
  EXPECT_THAT(heard, ElementsAre(1, 3));
}

TEST_F(TabbarTest, OneLabelPositionAndOneColourServeTheWholeBar) {
  // The labels stand at heights 0, 10 and 20; the first styled one gives the position for all.
  EXPECT_EQ(Label(2).transform().localPosition(), Vector3(0));
  bar->textColors = {kChosen};
  bar->ShowTab(3, false);
  EXPECT_EQ(Label(2).color(), kChosen) << "a single colour serves the selected look too";
  // The result is the common base 0 plus 4; had label 2 kept its own height of 20, it would stand
  // at 24.
  EXPECT_EQ(Label(2).transform().localPosition(), Vector3(0, 4, 0));
  bar->textColors = {};
  Label(2).SetColor(kNormal);
  bar->ShowTab(2, false);
  EXPECT_EQ(Label(2).color(), kNormal) << "without colours the labels are left alone";
}

TEST_F(TabbarTest, ATabArrayStopsAtItsFirstGapWhichAddButtonFills) {
  engine::Button* spare = buttons[2];
  // Counting stops at the null entry, so the count is 1 although the third entry holds a button.
  bar->tabs = {buttons[0], nullptr, buttons[1]};
  bar->Init();
  EXPECT_EQ(bar->GetButtonCount(), 1);
  bar->AddButton(spare, 5);
  EXPECT_EQ(bar->GetButtonCount(), 1) << "an index past the array adds nothing";
  bar->AddButton(nullptr, 0);
  // Index 2 is within the array but taken; it only has to be in range, and the button lands in the
  // gap at 1. With the gap closed the count runs through to 3.
  bar->AddButton(spare, 2);
  EXPECT_EQ(bar->tabs[1].get(), spare) << "the first gap takes it, wherever the index points";
  EXPECT_EQ(bar->GetButtonCount(), 3);
  bar->AddButton(buttons[0], 0);
  EXPECT_EQ(bar->tabs.size(), 3u) << "no gap: unchanged";
  bar->ShowTab(2, false);
  EXPECT_THAT(heard, ElementsAre(2));
  EXPECT_EQ(bar->GetButton(2), spare);
}

TEST_F(TabbarTest, ResetPositionClosesTheGapOfAHiddenTab) {
  bar->SetStart(10, 20, 0);
  bar->SetCellSize(100, -5);
  buttons[1]->sceneObject().SetActive(false);
  bar->ResetPosition();
  // Places are given out to the visible tabs alone: the first stands at the start, and the third
  // takes the second place at 10 + 100 = 110 and 20 - 5 = 15. Counting the hidden one would put it
  // at 210, 10.
  EXPECT_EQ(buttons[0]->transform().localPosition(), Vector3(10, 20, 0));
  EXPECT_EQ(buttons[2]->transform().localPosition(), Vector3(110, 15, 0));
}

TEST_F(TabbarTest, IconSpritesGoToTheNamedChildAndResizeIt) {
  engine::Sprite sprite;
  sprite.rect = {0, 0, 48, 32};
  bar->SetIconSprite(1, 1, &sprite);
  auto* image = buttons[1]->transform().Find("Selected")->sceneObject().GetComponent<engine::UIImage>();
  EXPECT_EQ(image->sprite(), &sprite);
  EXPECT_EQ(image->rectTransform().sizeDelta(), Vector2(48, 32));
  // Unlike `ShowTab`, this call counts tabs from 0, so tab 3 is already past the end. A pair with
  // either number out of range changes nothing, which the untouched "Normal" icon confirms.
  for (auto [tab, icon] : {std::pair{1, 2}, {1, -1}, {3, 0}, {-1, 0}}) bar->SetIconSprite(tab, icon, &sprite);
  EXPECT_EQ(buttons[1]->transform().Find("Normal")->sceneObject().GetComponent<engine::UIImage>()->sprite(),
            nullptr);
}

TEST_F(TabbarTest, ATabWithoutClickEffectIsCountedButNeverSwitchedByClicks) {
  std::vector<std::string> errors;
  const int id = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
  });
  // Destroyed at once rather than at the end of a frame, so that the following `Init` no longer
  // finds the component.
  engine::DestroyImmediate(buttons[0]->GetComponent<ButtonClickEffect>());
  bar->Init();
  // The listener writes into the local `errors`, so it is removed before that vector goes out of
  // scope.
  engine::Log::RemoveListener(id);
  EXPECT_THAT(errors, ElementsAre("please add ButtonClickEffect !!!"));
  EXPECT_EQ(bar->GetButtonCount(), 3);
  Tap(ScreenOf(0));
  Frame();
  EXPECT_TRUE(heard.empty());
  // Switching from code does not depend on the click effect, so the tab remains reachable this
  // way.
  bar->ShowTab(1, false);
  EXPECT_THAT(heard, ElementsAre(1));
}

TEST_F(TabbarTest, AListenerMayDestroyTheBar) {
  // The bar dies inside its own announcement, and its tabs with it, since they are its children.
  // There is no expectation to read: the test passes when the rest of `ShowTab`, the next frames
  // and a tap where a tab stood get by without the dead objects. `bar` must not be used after the
  // switch.
  bar->AddListener([this](int) { engine::DestroyImmediate(&bar->sceneObject()); });
  bar->ShowTab(1, false);
  Frame();
  Tap(ScreenOf(1));
  Frame();
}

}  // namespace
}  // namespace ormo::ui::test
