// QvBaseFunc's queries of UI rectangles, the pointer over UI, and collider extents.
#include <gmock/gmock.h>

#include "core/utility/qv_base_func.h"
#include "engine/base/global.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::core {
namespace {

using engine::SceneObject;

// Sets up the smallest scene in which the pointer can be over UI: an event system, a canvas with a
// raycaster and one image panel. The panel's known rectangle is what the tests measure against.
class QvBaseFuncQueriesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(400, 300);
    SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::UIRaycaster>();
    SceneObject* panel = SceneObject::Create("Panel");
    panel->AddComponent<engine::UIImage>();
    // The cast is valid only because adding the UI image has given the panel a rectangle
    // transform; a plain object has no such transform.
    rect = static_cast<engine::RectTransform*>(&panel->transform());
    rect->SetParent(&canvas->transform(), false);
    // With anchors and pivot at the lower left, position (10, 20) and size (100, 50) cover 10 to
    // 110 across and 20 to 70 up.
    rect->SetPlacement({0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0});
    // One frame lets the canvas and the event system take up the new objects before a test asks
    // about them.
    engine::World::RunFrame(0.02);
  }
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
  }
  engine::RectTransform* rect = nullptr;
};

// The borders belong to the window: 10 + 100 = 110 and 20 + 50 = 70 are still inside, 110.5 is
// not. A null window contains no point and raises nothing.
TEST_F(QvBaseFuncQueriesTest, APointIsInAWindowUpToItsBorders) {
  EXPECT_TRUE(QvBaseFunc::IsPointInWindow({110, 70}, rect)) << "the top-right corner";
  EXPECT_TRUE(QvBaseFunc::IsPointInWindow({10, 20}, rect)) << "the bottom-left corner";
  EXPECT_TRUE(QvBaseFunc::IsPointInWindow({50, 40}, rect));
  EXPECT_FALSE(QvBaseFunc::IsPointInWindow({110.5f, 70}, rect));
  EXPECT_FALSE(QvBaseFunc::IsPointInWindow({50, 19}, rect));
  EXPECT_FALSE(QvBaseFunc::IsPointInWindow({50, 40}, nullptr));
}

TEST_F(QvBaseFuncQueriesTest, HoldingCountsOnlyAHeldButtonOrABeganTouchOverUI) {
  EXPECT_FALSE(QvBaseFunc::IsHoldInUI()) << "nothing held";
  // Injected input takes effect with the next frame, so each change is followed by a RunFrame
  // before the query.
  engine::Input::InjectMousePosition({50, 40});
  engine::World::RunFrame(0.02);
  EXPECT_FALSE(QvBaseFunc::IsHoldInUI()) << "over the panel, not held";
  engine::Input::InjectMouseButton(0, true);
  engine::World::RunFrame(0.02);
  EXPECT_TRUE(QvBaseFunc::IsHoldInUI());
  engine::Input::InjectMousePosition({300, 200});
  engine::World::RunFrame(0.02);
  EXPECT_FALSE(QvBaseFunc::IsHoldInUI()) << "held, but over nothing";
  // The mouse button is released before the touch begins, so that the later results come from the
  // finger alone.
  engine::Input::InjectMouseButton(0, false);
  engine::World::RunFrame(0.02);

  engine::Input::InjectTouch(3, engine::TouchPhase::Began, {50, 40});
  engine::World::RunFrame(0.02);
  EXPECT_TRUE(QvBaseFunc::IsHoldInUI());
  engine::Input::InjectTouch(3, engine::TouchPhase::Moved, {52, 40});
  engine::World::RunFrame(0.02);
  EXPECT_TRUE(QvBaseFunc::IsHoldInUI()) << "a finger down holds the primary button too";
  engine::Input::InjectTouch(3, engine::TouchPhase::Ended, {52, 40});
  engine::World::RunFrame(0.02);
  EXPECT_FALSE(QvBaseFunc::IsHoldInUI());
}

// Extents are half sizes, multiplied by the scale (2, 3, 4) unless it is ignored. The box gives
// (1·2, 2·3, 3·4) / 2 = (1, 3, 6). The sphere's radius 0.5 is scaled on each axis to (1, 1.5, 2),
// so the result need not be a cube. The capsule's (1, 2, 1), from radius 1 and half of height 4,
// becomes (2, 6, 4).
TEST_F(QvBaseFuncQueriesTest, ColliderExtentsFollowTheirKindAndTheWorldScale) {
  SceneObject* body = SceneObject::Create("Body");
  body->transform().SetLocalScale({2, 3, 4});
  auto* box = body->AddComponent<engine::BoxCollider>();
  box->SetSize({1, 2, 3});
  box->SetCenter({1, 1, 1});
  auto* sphere = body->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetCenter({0, 1, 0});
  auto* capsule = body->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(1);
  capsule->SetHeight(4);

  struct Case {
    engine::Collider* collider;
    bool ignoreScale;
    Vector3 center, ext;
  };
  for (const Case& c :
       {Case{box, false, {2, 3, 4}, {1, 3, 6}}, Case{box, true, {1, 1, 1}, {0.5f, 1, 1.5f}},
        Case{sphere, false, {0, 3, 0}, {1, 1.5f, 2}}, Case{capsule, false, {0, 0, 0}, {2, 6, 4}},
        Case{capsule, true, {0, 0, 0}, {1, 2, 1}}}) {
    // Both outputs start at 9, a value no case expects, so an output left unwritten would be
    // noticed.
    Vector3 center{9}, ext{9};
    QvBaseFunc::GetColliderExtendAndCenter(c.collider, center, ext, c.ignoreScale);
    EXPECT_EQ(center, c.center) << c.collider->type().name();
    EXPECT_EQ(ext, c.ext) << c.collider->type().name();
  }
  Vector3 center{9}, ext{9};
  // A null collider is accepted only when the scale is ignored, and then yields zero extents. With
  // the scale wanted, it raises an Error.
  QvBaseFunc::GetColliderExtendAndCenter(nullptr, center, ext, true);
  EXPECT_EQ(ext, Vector3(0)) << "no collider of a known kind";
  EXPECT_THROW(QvBaseFunc::GetColliderExtendAndCenter(nullptr, center, ext, false), Error);
}

TEST_F(QvBaseFuncQueriesTest, FocusGoesToTheControlOrElseTheObjectItself) {
  engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  SceneObject* button = SceneObject::Create("Button");
  button->AddComponent<engine::Button>();
  SceneObject* plain = SceneObject::Create("Plain");
  // The button holds a control, the second object holds none; either way the object ends up as the
  // event system's selection. Null leaves the selection as it was instead of clearing it.
  QvBaseFunc::SetUIFocus(button);
  EXPECT_EQ(events->currentSelection(), button);
  QvBaseFunc::SetUIFocus(plain);
  EXPECT_EQ(events->currentSelection(), plain);
  QvBaseFunc::SetUIFocus(nullptr);
  EXPECT_EQ(events->currentSelection(), plain) << "null is ignored";
}

// The integer form divides by two and drops the fraction towards zero: (1 + 4) / 2 gives 2, and
// (-3 + 0) / 2 gives -1, where rounding down would give -2. The float form keeps the half.
TEST(QvBaseFuncRange, IsTheMidpoint) {
  EXPECT_EQ(QvBaseFunc::Range(1, 4), 2);
  EXPECT_EQ(QvBaseFunc::Range(-3, 0), -1);
  EXPECT_EQ(QvBaseFunc::Range(1.0f, 4.0f), 2.5f);
}

}  // namespace
}  // namespace ormo::core
