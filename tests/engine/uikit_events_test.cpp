/*
 * Plays injected touches through the event system one simulated frame at a time, and checks which
 * objects hear which events and how a scroll view moves. The listening components append
 * "object.event" strings to one shared list, so a single comparison covers both the events and
 * their order across objects. The tests lay out their images under the fixture's canvas and run a
 * frame before the first touch. Each touch step then takes a frame of its own, except where
 * several fingers must land in the same one.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/layout/fit_to_content.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;

// Shared by all listeners, so it keeps the order in which different objects were called. It only
// grows: SetUp empties it for each test, and a test with several phases must clear it between
// them.
std::vector<std::string> heard;

class Heard : public UIComponent {
 protected:
  // The scene object's name is the prefix, so a click on the object "button" is heard as
  // "button.click". Names given to Make therefore appear in the expected lists.
  void Note(const std::string& what) { heard.push_back(sceneObject().name() + "." + what); }
};

class Listener : public Heard,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  // The one event that records its finger: finger 1 pressing "shield" gives "shield.down1". This
  // tells presses made in the same frame apart.
  void OnPointerDown(PointerEventData& data) override { Note("down" + std::to_string(data.pointerId)); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  static void Describe(auto& type) {
    type.Named("EventsTestListener");
    // Names UIComponent as the base although the C++ base is Heard, which declares no description
    // of its own.
    type.Base(of<UIComponent>);
  }
};

class Dragger : public Heard, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  static void Describe(auto& type) {
    type.Named("EventsTestDragger");
    type.Base(of<UIComponent>);
  }
};

class EventsTest : public testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    Screen::SetSize(400, 300);
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->sceneObject().AddComponent<UIRaycaster>();
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  // Places a new object by a rectangle measured from the parent's lower left corner: both anchors
  // and the pivot are {0, 0}. An item at {50, 50, 100, 100} in a view at the canvas origin thus
  // covers 50 to 150 on both axes. T must be a component that gives its object a RectTransform,
  // because the cast below is not checked.
  template <class T>
  T* Make(const char* name, Component* parent, Rect place) {
    SceneObject* object = SceneObject::Create(name);
    T* made = object->AddComponent<T>();
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetParent(&parent->transform(), false);
    rect.SetPlacement({0, 0}, {0, 0}, place.min(), place.size(), {0, 0});
    return made;
  }
  static void Frame() { World::RunFrame(0.02); }
  // Each call costs one frame of 0.02 seconds. To have several fingers act in the same frame,
  // inject them directly and call Frame once.
  static void Touch(int finger, TouchPhase phase, Vector2 at) {
    Input::InjectTouch(finger, phase, at);
    Frame();
  }
  Canvas* canvas = nullptr;
};

TEST_F(EventsTest, APressAndReleaseOverAButtonClicksItAndADragDoesNot) {
  auto* panel = Make<UIImage>("panel", canvas, {0, 0, 400, 300});
  panel->sceneObject().AddComponent<Dragger>();
  auto* image = Make<UIImage>("button", panel, {100, 100, 50, 30});
  auto* button = image->sceneObject().AddComponent<Button>();
  // Listener sits beside Button on the same object, so both are called for the same press:
  // `clicks` counts what Button reports and `heard` what the raw handlers receive.
  image->sceneObject().AddComponent<Listener>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();
  Touch(0, TouchPhase::Began, {110, 110});
  // The finger strays by only (2, 1) pixels, which stays under the drag threshold, so the release
  // still counts as a click. The exit follows it because a lifted finger is over nothing.
  Touch(0, TouchPhase::Ended, {112, 111});
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(heard, ElementsAre("button.enter", "button.down0", "button.up", "button.click", "button.exit"));

  // Moved beyond the drag threshold: the panel drags, and the button hears no click even when released
  // over it.
  heard.clear();
  Touch(0, TouchPhase::Began, {110, 110});
  // A move of 15 pixels starts a drag. The button has no drag handler, so the drag goes to its
  // parent, the panel.
  Touch(0, TouchPhase::Moved, {125, 110});
  Touch(0, TouchPhase::Ended, {125, 110});
  EXPECT_EQ(clicks, 1);
  // The button gets its "up" as soon as the drag has begun, ahead of the first "panel.drag", and
  // not when the finger lifts. Its exit still waits for the release.
  EXPECT_THAT(heard, ElementsAre("button.enter", "button.down0", "panel.begin", "button.up", "panel.drag",
                                 "panel.end", "button.exit"));
  // Outside the button nothing is heard; a button that is not interactable does not click.
  heard.clear();
  // This point is on the panel, which has only drag handlers, and the finger does not move, so
  // nothing is recorded.
  Touch(0, TouchPhase::Began, {10, 10});
  Touch(0, TouchPhase::Ended, {10, 10});
  EXPECT_TRUE(heard.empty());
  button->SetInteractable(false);
  Touch(0, TouchPhase::Began, {110, 110});
  Touch(0, TouchPhase::Ended, {110, 110});
  EXPECT_EQ(clicks, 1);
}

// Asks in its Update, as a script's would, whether the first finger is over the UI.
class OverAsker : public Component {
 public:
  // Gets one entry for each frame that has a touch. The frame in which a finger lifts still counts
  // as one, so a Touch pair of Began and Ended adds two answers.
  std::vector<bool> answers;
  void Update() override {
    if (Input::touchCount() > 0) answers.push_back(EventSystem::current()->IsPointerOverUI(0));
  }
  static void Describe(auto& type) {
    type.Named("OverAsker");
    type.Base(of<Component>);
  }
};

// The answer is this frame's, whichever updates first: the event system reads the pointers before any
// Update runs.
TEST_F(EventsTest, ThePointerIsOverTheUIInTheFrameItTouchesIt) {
  Make<UIImage>("panel", canvas, {0, 0, 100, 100});
  auto* asker = SceneObject::Create("asker")->AddComponent<OverAsker>();
  Destroy(&EventSystem::current()->sceneObject());  // a system made after the asker updates after it
  Frame();
  SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
  Frame();
  // The panel covers 0 to 100 on both axes, so the first and third points hit it and the second
  // misses. With two frames per point that gives true, false, then false, false, then true, false.
  for (const Vector2& at : {Vector2(10, 10), Vector2(200, 200), Vector2(20, 20)}) {
    Touch(0, TouchPhase::Began, at);
    Touch(0, TouchPhase::Ended, at);
  }
  // a released finger is over nothing
  EXPECT_THAT(asker->answers, ElementsAre(true, false, false, false, true, false));
}

TEST_F(EventsTest, SeveralFingersPressDifferentObjectsAndTheTopmostGraphicWins) {
  auto* left = Make<UIImage>("left", canvas, {0, 0, 100, 100});
  left->sceneObject().AddComponent<Listener>();
  auto* right = Make<UIImage>("right", canvas, {200, 0, 100, 100});
  right->sceneObject().AddComponent<Listener>();
  auto* cover = Make<UIImage>("cover", right, {50, 0, 50, 100});  // drawn over the right half
  cover->SetPointerTarget(false);
  // The shield is a child of "right" and covers x 200 to 250, y 50 to 100 on the canvas, so finger
  // 1 at (210, 80) lands on it and not on its parent.
  auto* shield = Make<UIImage>("shield", right, {0, 50, 50, 50});
  shield->sceneObject().AddComponent<Listener>();
  Frame();
  Input::InjectTouch(0, TouchPhase::Began, {10, 10});
  Input::InjectTouch(1, TouchPhase::Began, {210, 80});
  Input::InjectTouch(2, TouchPhase::Began, {280, 10});  // through the cover, which casts no rays
  Frame();
  // Entering the shield also enters its parent, while the press stops at the shield. "right.enter"
  // appears twice because fingers 1 and 2 each enter it on their own.
  EXPECT_THAT(heard, ElementsAre("left.enter", "left.down0", "shield.enter", "right.enter", "shield.down1",
                                 "right.enter", "right.down2"));
  heard.clear();
  // Only finger 0 lifts. The other two stay down and unmoved, so they add nothing to the list.
  Input::InjectTouch(0, TouchPhase::Ended, {10, 10});
  Frame();
  EXPECT_THAT(heard, ElementsAre("left.up", "left.click", "left.exit"));
}

TEST_F(EventsTest, MasksAndGroupsFilterRayCasts) {
  auto* view = Make<UIImage>("view", canvas, {0, 0, 100, 100});
  view->sceneObject().AddComponent<RectClip>();
  auto* inside = Make<UIImage>("item", view, {50, 50, 100, 100});
  inside->sceneObject().AddComponent<Listener>();
  Frame();
  // The item covers 50 to 150 but its view ends at 100, so (120, 120) hits the item's rectangle
  // and is rejected by the clip. The later point (60, 60) lies inside both.
  Touch(0, TouchPhase::Began, {120, 120});  // on the item, but outside the mask
  Touch(0, TouchPhase::Ended, {120, 120});
  EXPECT_TRUE(heard.empty());
  Touch(0, TouchPhase::Began, {60, 60});
  Touch(0, TouchPhase::Ended, {60, 60});
  EXPECT_THAT(heard, testing::Contains("item.click"));
  heard.clear();
  // The group is on the view, yet it silences the item below it as well: the same touch that
  // clicked a moment ago is no longer heard.
  view->sceneObject().AddComponent<CanvasGroup>()->SetBlocksPointer(false);
  Touch(0, TouchPhase::Began, {60, 60});
  Touch(0, TouchPhase::Ended, {60, 60});
  EXPECT_TRUE(heard.empty());
}

TEST_F(EventsTest, DraggingAScrollViewMovesItsContentWhichSpringsBackAndCoasts) {
  auto* view = Make<UIImage>("view", canvas, {0, 0, 100, 100});
  view->sceneObject().AddComponent<RectClip>();
  auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  SceneObject* content_object = SceneObject::Create("content");
  auto* content = content_object->AddComponent<RectTransform>();
  content->SetParent(&view->transform(), false);
  // Stretched along the view's top edge with the pivot at its upper left. The anchored y is then 0
  // at the top of the list and grows as the content scrolls up.
  content->SetPlacement({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 1});
  auto* column = content_object->AddComponent<VerticalLayoutGroup>();
  // The column leaves the rows' heights alone, so each keeps the 40 it was made with, and the fit
  // below turns ten of them into a content height of 400.
  column->setChildHeights = false;
  content_object->AddComponent<FitToContent>()->SetVerticalFit(FitToContent::FitMode::PreferredSize);
  for (int i = 0; i < 10; ++i) Make<UIImage>("row", content, {0, 0, 100, 40});
  scroll->content = content;
  std::vector<Vector2> reported;
  scroll->onValueChanged.AddListener([&](Vector2 position) { reported.push_back(position); });
  Frame();
  EXPECT_EQ(content->rect().height, 400);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top

  // Drag up by 150 pixels over a few frames: the content follows the finger from where the drag began,
  // 20 pixels up, past the threshold.
  Touch(0, TouchPhase::Began, {50, 20});
  for (float y : {40.f, 80.f, 120.f, 170.f}) Touch(0, TouchPhase::Moved, {50, y});
  // The move from 20 to 40 starts the drag, so 40 is the origin and the content travels 170 - 40 =
  // 130, not the full 150.
  EXPECT_NEAR(content->anchoredPosition().y, 130, 1e-3f);
  EXPECT_FALSE(reported.empty());
  Touch(0, TouchPhase::Ended, {50, 170});
  const float released = content->anchoredPosition().y;
  Frame();
  EXPECT_GT(content->anchoredPosition().y, released);  // it coasts on
  EXPECT_GT(scroll->velocity().y, 0);
  // 300 frames are 6 seconds, long enough for the coasting to end at a velocity of exactly zero.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(scroll->velocity(), Vector2(0));
  // Content of 400 in a view of 100 leaves 300 to scroll.
  EXPECT_LE(content->anchoredPosition().y, 300 + 1e-3f);  // never left past the bottom edge

  // Pulled down past the top, it is held back by the rubber band and springs back once let go.
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(1);
  Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.02f);
  Touch(0, TouchPhase::Began, {50, 90});
  // The drag starts here, at y 60, so the next move pulls 50 pixels past the top. The content
  // moves by RubberDelta(50, 100), the pull against the view's height, and so by less than the
  // finger's whole travel of 80.
  Touch(0, TouchPhase::Moved, {50, 60});
  Touch(0, TouchPhase::Moved, {50, 10});
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -80);
  EXPECT_NEAR(content->anchoredPosition().y, -ScrollRect::RubberDelta(50, 100), 1e-3f);
  Touch(0, TouchPhase::Ended, {50, 10});
  // Two seconds for the spring. The wide tolerance below accepts a content that is still settling.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace ormo::engine
